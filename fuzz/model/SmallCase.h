#pragma once

#include <QByteArray>
#include <QString>

// A small sealed case, made once per process in the scratch folder through the program's own writes and the
// loader library beside the harness: a root, a folder and a stored file of two chunks (the first with its
// enciphered prefix, the second enciphered whole), sealed with its global hash and closed.
struct SmallCase {
    QString path;
    QByteArray bytes;
    int binaryId = 0;
    QString globalHash;
};

const SmallCase& SealedSmallCase();

// Makes the core application that the case's threads deliver their signals through, once.
void EnsureCoreApplication();
