#pragma once

// The number of processors online, queried once and cached; at least 1. The job system
// creates one worker fewer.
int GetProcessorCountAlias();
