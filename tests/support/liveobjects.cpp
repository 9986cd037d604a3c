/*
 * Counts live engine objects by letting Ref print its tracking report into a LogCapture, then
 * parsing the number that follows the last marker in the captured error text.
 */
#include "liveobjects.h"

#include <string>

#include "logcapture.h"
#include "plenko/base/ref.h"

namespace testsupport {

int liveObjects()
{
    LogCapture capture;
    plenko::Ref::printTrack();
    const std::string report = capture.err();
    if (report.find("[Memeory]: all objects are delete") != std::string::npos)
        return 0;
    const std::string marker = "[Memeory Track]: ";
    const std::size_t at = report.rfind(marker);
    return at == std::string::npos ? -1 : std::stoi(report.substr(at + marker.size()));
}

} // namespace testsupport
