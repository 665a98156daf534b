#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The update archive's MD5 digest, upper-case hexadecimal, as the server announces it.
QString UpdateArchiveMd5(const QByteArray& archive);

// The update archive's detached signature: 64 bytes of Ed25519 over the archive's bytes, fetched from the
// archive's address followed by ".sig", checked against the public key of the setting "UPDATE_PUBLIC_KEY".

extern const char* const UpdatePublicKeySettingName;
constexpr size_t UpdatePublicKeySize = 32;
constexpr int UpdateSignatureSize = 64;

// The configured public key; nothing when the setting is empty, absent or not 64 hexadecimal digits.
std::optional<std::vector<uint8_t>> ReadUpdatePublicKey();

bool VerifyUpdateSignature(const QByteArray& archive, const QByteArray& signature, const std::vector<uint8_t>& publicKey);
