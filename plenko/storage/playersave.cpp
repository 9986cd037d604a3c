#include "plenko/storage/playersave.h"

#include "plenko/storage/internal/playersavetinyxml.h"

namespace plenko {

PlayerSave::PlayerSave() : fileName("PlenkoPlayerSave.xml")
{
}

PlayerSave* PlayerSave::getInstance()
{
    static PlayerSave* instance = nullptr;
    if (!instance)
        instance = new PlayerSaveTinyXml;
    return instance;
}

} // namespace plenko
