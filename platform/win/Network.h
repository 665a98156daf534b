#pragma once

#include <string>
#include <vector>

namespace Platform {

// Appends the IPv4 addresses of the local host name, in dotted form and in the resolver's order.
// Throws std::runtime_error "Error when getting local host name." and "Bad host lookup.".
void GetLocalHostAddresses(std::vector<std::string>& addresses);

} // namespace Platform
