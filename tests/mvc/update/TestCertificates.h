#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

// A certificate authority and a server certificate for 127.0.0.1 and localhost signed by it, made by openssl.
struct TestCertificates {
    QString authorityFile;
    QSslCertificate server;
    QSslKey serverKey;
};

// Made once per process in a folder of its own; fails the running test when openssl fails.
const TestCertificates& SharedTestCertificates();
