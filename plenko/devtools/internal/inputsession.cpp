/*
 * Makes the two kinds of session the director can run. Each function builds its session, leaves
 * the work that can fail to open(), and hands the session out only when open() succeeded.
 */
#include "plenko/devtools/internal/inputsession.h"

#include "plenko/devtools/internal/recordingsession.h"
#include "plenko/devtools/internal/replaysession.h"

namespace plenko {

std::unique_ptr<InputSession> InputSession::record(const std::string& path, const Vec2& windowSize)
{
    auto session = std::make_unique<RecordingSession>();
    if (!session->open(path, windowSize))
        return nullptr;
    return session;
}

std::unique_ptr<InputSession> InputSession::replay(const std::string& path, const Vec2& windowSize)
{
    auto session = std::make_unique<ReplaySession>();
    if (!session->open(path, windowSize))
        return nullptr;
    return session;
}

} // namespace plenko
