/// The content server's addresses for this player: an odd account number reads the odd file area, an
/// even one the even area; without an account there is none.
#pragma once

#include <string>

/// The content server's file area for this player (odd or even account number); empty without an account.
std::string __getCDNDownloadFilterUrl();
/// The filter URL followed by "json/json" (also when the filter URL is empty).
std::string __getCDNDownloadConfigUrl();
