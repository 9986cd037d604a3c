#pragma once

namespace testsupport {

/// The number of live engine objects, as the last line of Ref::printTrack()
/// reports it (0 for its "all objects are delete" line); -1 when the report
/// has neither.
int liveObjects();

} // namespace testsupport
