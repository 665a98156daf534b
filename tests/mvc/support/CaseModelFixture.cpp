/*
 * Runs the case model on copies of a case that is filled once and then reused by name. The window
 * must outlive the model, which holds a plain pointer to it.
 */
#include "tests/mvc/support/CaseModelFixture.h"

#include "tests/mvc/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

void CaseModelFixture::SetUp()
{
    GuiApplication();
    StandinCaseFixture::SetUp();
    window_ = std::make_unique<FakeMainWindow>();
    model_ = std::make_unique<ModelViewController::MVC_Model>(window_.get());
}

void CaseModelFixture::TearDown()
{
    model_.reset();
    window_.reset();
    // The grid tables go with their deferred deletion, and with them their hold on the case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    StandinCaseFixture::TearDown();
}

void CaseModelFixture::OpenAcquiredCopy(
    const QString& name, const std::function<void()>& acquire, const std::function<void(Model::DatabaseModel&)>& change)
{
    static QTemporaryDir store;
    const QString stored = store.filePath(name + QStringLiteral(".kr"));
    // Only the name decides: once a copy is stored, a later call's acquire is not run.
    if (!QFile::exists(stored)) {
        acquire();
        database_->Close();
        ASSERT_TRUE(QFile::copy(CasePath(), stored));
    }
    database_.reset();
    // Numbered within the test, so opening "calls" twice gives "calls-1.kr" and "calls-2.kr".
    path_ = CasePath(QStringLiteral("%1-%2.kr").arg(name).arg(++copies_));
    ASSERT_TRUE(QFile::copy(stored, path_));
    if (change) {
        // This scope ends the changing connection before the model opens the same file.
        Model::DatabaseModel changing(nullptr);
        ASSERT_TRUE(changing.Open(path_, 9));
        change(changing);
    }
    ASSERT_TRUE(model_->OpenCase(path_));
}
