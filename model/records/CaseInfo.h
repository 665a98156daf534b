#pragma once

#include <QMetaType>
#include <QString>

namespace Model {

// The examiner's information about a case, in the order in which the dialog and the export show it.
struct CaseInfo {
    QString caseNumber;
    QString evidenceNumber;
    QString company;
    QString deviceInformation;
    QString examiner;
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString zip;
    QString country;
    QString phone;
    QString fax;
    QString email;
    QString examinerNotes;
};

} // namespace Model

Q_DECLARE_METATYPE(Model::CaseInfo)
