#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The platform's URL connections: one connection per engine web request, run on a worker
// thread of one of two process-wide queues (network URLs, file URLs). The engine drives a
// connection through the entry points below and hears back through five callbacks, each
// handed the engine's own record pointer (`udata`) first. Callbacks run on the connection's
// worker thread; the pointers they pass are valid only during the call.
//
// After AbortWebConnection or DestroyWebConnection has returned, no callback runs any more, so
// the engine may free its record then.

// What the engine hears. Every member except `log` must be set.
struct WebConnectionCallbacks
{
    // After every handled response. `headerBlock` is null when no HTTP header block was ever read.
    void (*reportResponse)(void* udata, int status, int expectedLength, const char* headerBlock);
    // HTTP status 400 or above (code = status, message = reason), or a failed connection (code =
    // a WebConnectionError, message = its description).
    void (*reportError)(void* udata, int code, const char* message);
    // Every body chunk; `expectedLength` is the declared body length, 0 when none (low 32 bits).
    void (*reportData)(void* udata, const uint8_t* bytes, int length, int expectedLength);
    // Upload progress: body bytes written so far and in all.
    void (*reportBytesSent)(void* udata, int64_t totalWritten, int64_t totalExpected);
    // The connection finished loading, or failed after its error report.
    void (*reportFinished)(void* udata);
    // The platform's own log (for example the warning about plain http); may be null.
    void (*log)(const char* message);
};

// Platform error codes of failed connections.
enum WebConnectionError : int32_t
{
    kWebErrorCancelled = -999,
    kWebErrorBadURL = -1000,
    kWebErrorTimedOut = -1001,
    kWebErrorUnsupportedURL = -1002,
    kWebErrorCannotFindHost = -1003,
    kWebErrorCannotConnectToHost = -1004,
    kWebErrorNetworkConnectionLost = -1005,
    kWebErrorTooManyRedirects = -1007,
    kWebErrorNotConnectedToInternet = -1009,
    kWebErrorRedirectToNonExistentLocation = -1010,
    kWebErrorBadServerResponse = -1011,
    kWebErrorUserCancelledAuthentication = -1012,
    kWebErrorCannotDecodeRawData = -1015,
    kWebErrorCannotDecodeContentData = -1016,
    kWebErrorSecureConnectionRequired = -1022,
    kWebErrorFileDoesNotExist = -1100,
    kWebErrorNoPermissionsToReadFile = -1102,
    kWebErrorSecureConnectionFailed = -1200,
    kWebErrorServerCertificateHasBadDate = -1201,
    kWebErrorServerCertificateUntrusted = -1202,
    kWebErrorServerCertificateHasUnknownRoot = -1203,
    kWebErrorServerCertificateNotYetValid = -1204,
    kWebErrorClientCertificateRejected = -1205,
    kWebErrorClientCertificateRequired = -1206,
};

// Request header fields in the order they are sent.
using WebHeaderList = std::vector<std::pair<std::string, std::string>>;

class VantoWWWConnectionDelegate;

// A new connection owned by the caller. Credentials in the URL are taken out of it (path, query
// and fragment stay) and offered only to the first authentication challenge of the same host over
// https. With `allowPlainHttp` false, http URLs fail with kWebErrorSecureConnectionRequired.
// Header fields whose name or value hold CR or LF make the request fail with kWebErrorBadURL.
VantoWWWConnectionDelegate* CreateWebConnection(void* udata, const WebConnectionCallbacks& callbacks,
                                                const char* method, const WebHeaderList* headers, const char* url,
                                                bool allowPlainHttp);
// Queues the connection, with a copy of the body when `body` is given and `length` is not 0.
// `synchronous` makes redirects end the request (reported, not followed) and blocks until done.
void StartWebConnection(VantoWWWConnectionDelegate* connection, const uint8_t* body, uint32_t length, bool synchronous);
bool IsWebConnectionDone(VantoWWWConnectionDelegate* connection);
// Returns once completion was signalled; at once when it was already.
void WaitWebConnection(VantoWWWConnectionDelegate* connection);
// Cancels the transfer and signals completion; no callback is made for the cancellation.
void AbortWebConnection(VantoWWWConnectionDelegate* connection);
// Cancels, then drops the caller's reference. The connection must not be used afterwards.
void DestroyWebConnection(VantoWWWConnectionDelegate* connection);

// Cancels every queued and running connection (no callback is made for the cancellation) and
// joins the worker threads, waiting at most `timeoutSeconds`; answers whether all of them ended.
// Called before the engine's memory is torn down. Connections started later run on new workers.
bool ShutdownWebConnections(double timeoutSeconds);

// The platform error code of a transfer library failure (exposed for tests).
int32_t MapTransferFailure(int curlCode);
