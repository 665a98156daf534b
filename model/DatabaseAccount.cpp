/*
 * Reads the case database account from the application's settings; user name and password fall
 * back to their defaults separately, so a stored name alone is paired with the default password.
 */
#include "model/DatabaseAccount.h"

#include <QSettings>

namespace Model {

namespace {

    const char* const UserNameKey = "CASE_DATABASE_USER";
    const char* const PasswordKey = "CASE_DATABASE_PASSWORD";
    const char* const DefaultUserName = "SYSDBA";
    const char* const DefaultPassword = "QUILTMORNINGS";

} // namespace

DatabaseAccount DatabaseAccount::Load()
{
    QSettings settings;
    return { settings.value(UserNameKey, QString::fromLatin1(DefaultUserName)).toString(),
        settings.value(PasswordKey, QString::fromLatin1(DefaultPassword)).toString() };
}

} // namespace Model
