/*
 * Lets F1 toggle the director's inspector and F2 dump the scene; the result tells the caller
 * whether the key was used.
 */
#include "debugkeys.h"

#include "plenko/base/director.h"

bool handleDebugKey(plenko::KeyCode key)
{
    plenko::Director* director = plenko::Director::getInstance();
    switch (key) {
    case plenko::KeyCode::F1:
        director->setInspectorVisible(!director->isInspectorVisible());
        return true;
    case plenko::KeyCode::F2:
        director->dumpScene();
        return true;
    default:
        return false;
    }
}
