#pragma once

#include <QLineEdit>

// Stand-in for the search line until its own change lands: the form places the field under this class.
class SearchTextEdit : public QLineEdit {
public:
    explicit SearchTextEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}
};
