#include "plenko/storage/playersave.h"

#include "plenko/base/internal/enginelifetime.h"
#include "plenko/base/internal/serviceends.h"
#include "plenko/base/writablepath.h"
#include "plenko/storage/internal/playersavetinyxml.h"
#include "plenko/storage/internal/savedvalues.h"
#include "plenko/storage/internal/savefilewriter.h"

namespace plenko {

PlayerSave::PlayerSave() : fileName(nullptr), filePath(WritablePath::getWritablePath() + "PlenkoPlayerSave.xml")
{
    // Set here, not in the initialiser list: filePath is declared after fileName, so it is not yet
    // built when fileName is initialised.
    fileName = filePath.c_str();
}

namespace {

PlayerSave* s_instance = nullptr;

} // namespace

PlayerSave* PlayerSave::getInstance()
{
    return EngineLifetime::instance<PlayerSave, PlayerSaveTinyXml>(s_instance, "PlayerSave");
}

SavedValues currentSavedValues()
{
    return static_cast<PlayerSaveTinyXml*>(PlayerSave::getInstance())->values();
}

void replaceSaveStoreWith(const SavedValues& values)
{
    // A store already made keeps its address (a game may hold it) and
    // takes the values in; otherwise the file is never read at all.
    if (s_instance) {
        static_cast<PlayerSaveTinyXml*>(s_instance)->replaceWith(values);
        return;
    }
    EngineLifetime::checkCreation("PlayerSave");
    s_instance = new PlayerSaveTinyXml(values);
}

void endPlayerSave()
{
    PlayerSave* store = EngineLifetime::takeInstance(s_instance);
    // What was saved must be on disk before the engine is gone.
    SaveFileWriter::instance().waitUntilIdle();
    delete store;
}

} // namespace plenko
