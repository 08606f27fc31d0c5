/*
 * Answers lookups about messages: which service a name belongs to, where that service is reached,
 * and the catalogue entry for a name.
 */
#include "RidazoredIvu.h"

namespace RidazoredIvu {

SERVICE getServiceForName(std::string_view name) {
    // A shorter name just gives a shorter prefix: "A" matches neither test and goes to the game
    // service.
    const std::string_view prefix = name.substr(0, 2);
    if (prefix == "AC") return SERVICE::PAYMENT;
    if (prefix == "SO") return SERVICE::SIGN_ON;
    return SERVICE::GAME;
}

std::string_view getServicePath(SERVICE service) {
    switch (service) {
        case SERVICE::PAYMENT:
            return "/pay/";
        case SERVICE::SIGN_ON:
            return "/sso/";
        case SERVICE::GAME:
            break;
    }
    return "/tovik/";
}

int getServicePort(SERVICE service) {
    switch (service) {
        case SERVICE::PAYMENT:
            return 63729;
        case SERVICE::SIGN_ON:
            return 63776;
        case SERVICE::GAME:
            break;
    }
    return 7784;
}

const MessageInfo* getMessageInfo(std::string_view name) {
    for (const MessageInfo& info : MESSAGE_CATALOGUE) {
        // The entry lives in a constant array, so the returned pointer stays valid throughout the
        // program.
        if (info.name == name) return &info;
    }
    return nullptr;
}

}  // namespace RidazoredIvu
