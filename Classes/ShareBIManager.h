/// Reports the steps of sharing ("BIShare") to the game server and to analytics.
#pragma once

/// Static senders; main thread only. `from` is the share offer's identifier.
class ShareBIManager {
public:
    /// Posts "BIShare" (now, type, from) when the queue is ready, then sends the analytics event.
    static void sendBIRequest(int from, int type);
    /// The share window opened (type 11).
    static void sendBIOpenWindow(int from) { sendBIRequest(from, 11); }
    /// The share button was pressed (type 12).
    static void sendBIClickShareButton(int from) { sendBIRequest(from, 12); }
    /// The share went through (type 13).
    static void sendBIShareSuccuss(int from) { sendBIRequest(from, 13); }
};
