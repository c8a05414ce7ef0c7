#pragma once

// The scripts' web requests as the frame loop sees them: the module that keeps their list implements
// it and publishes it through SetIScriptWebRequests. Main thread only.
class IScriptWebRequests
{
public:
    virtual ~IScriptWebRequests() = default;
    // The completion sweep: under the list's lock, every finished request that was not aborted is
    // unlinked and released.
    virtual void ReleaseFinishedRequests() = 0;
};
