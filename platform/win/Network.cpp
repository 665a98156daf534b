/*
 * Looks up the machine's own host name and resolves it to IPv4 addresses as text. Results are
 * appended, so entries the caller already has stay in place.
 */
#include "platform/win/Network.h"

#include <arpa/inet.h>
#include <memory>
#include <netdb.h>
#include <stdexcept>
#include <unistd.h>

namespace Platform {

void GetLocalHostAddresses(std::vector<std::string>& addresses)
{
    char hostName[80] = {};
    // Passing one byte less than the array keeps its last byte 0, so a name cut to fit is still
    // terminated.
    if (::gethostname(hostName, sizeof hostName - 1) != 0)
        throw std::runtime_error("Error when getting local host name.");
    addrinfo hints {};
    hints.ai_family = AF_INET;
    // One socket type, so that each address is listed once.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(hostName, nullptr, &hints, &found) != 0 || found == nullptr)
        throw std::runtime_error("Bad host lookup.");
    // Owns the resolver's list, freeing it also when appending to the vector throws.
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(found, &::freeaddrinfo);
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        char dotted[INET_ADDRSTRLEN] = {};
        // The cast holds because the hints asked for AF_INET entries only.
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        if (::inet_ntop(AF_INET, &address->sin_addr, dotted, sizeof dotted) != nullptr)
            addresses.emplace_back(dotted);
    }
}

} // namespace Platform
