/*
 * Turns the account number's parity into a content-server path, worked out afresh on each call.
 */
#include "CDNUrls.h"

#include "GameConfigManager.h"
#include "StringUtils.h"
#include "UserInfoManager.h"

std::string __getCDNDownloadFilterUrl() {
    // The account number is owned by the account values.
    const std::string userId = UserInfoManager::getInstance()->getItem("user_id", "");
    // An id of "0" counts as no account.
    if (userId.empty() || userId == "0") return {};
    // Comparing with 0 also suits negative odd numbers, whose remainder is -1.
    const bool odd = str2llnum(userId) % 2 != 0;
    return GameConfigManager::getContentHost() +
           (odd ? "/tovik/md5CDN/f_gp_odd/" : "/tovik/md5CDN/f_gp_even/");
}

std::string __getCDNDownloadConfigUrl() { return __getCDNDownloadFilterUrl() + "json/json"; }
