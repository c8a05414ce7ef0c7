#pragma once

// The web-request module: its job queue "VantoWebRequestJobs", its player-loop slot, and the list
// of running requests that shutdown aborts so that it never waits on the network.

class WorkerJobQueue;
class WWW;

// The module's queue; null before the end of engine initialization and after shutdown.
WorkerJobQueue* GetWebRequestJobQueue();

// Requests add themselves while they live (any thread).
void RegisterRunningWebRequest(WWW* request);
void UnregisterRunningWebRequest(WWW* request);

// Cancels every registered request whose transfer has not finished.
void AbortRunningWebRequests();

// The start-up and shutdown steps, exposed for tests: the end-of-initialization callback and
// the clean-up callback.
void WebRequestModuleInitialized();
void WebRequestModuleCleanup();
