#pragma once

// The crowd's path validation and repair: one job a batch, run before the main thread plans.
void CrowdPathValidationJob(void* data, unsigned batch);
