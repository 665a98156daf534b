#pragma once

#include <QString>

namespace Model {

// The account with which case files are opened and switched. It is a setting: cases made with the
// default account stay readable, and an installation may use another one.
struct DatabaseAccount {
    QString userName;
    QString password;

    // The stored account, or the default one where nothing is stored.
    static DatabaseAccount Load();
};

} // namespace Model
