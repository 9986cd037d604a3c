#pragma once

// Everything a game needs from the engine.

#include "plenko/base/export.h"
#include "plenko/base/log.h"
#include "plenko/base/ref.h"
#include "plenko/base/autoreleasepool.h"
#include "plenko/base/copy.h"
#include "plenko/base/vec2.h"
#include "plenko/base/color3b.h"
#include "plenko/base/color4b.h"
#include "plenko/base/math.h"
#include "plenko/base/clock.h"
#include "plenko/base/application.h"
#include "plenko/base/application_win32.h"
#include "plenko/base/application_linux.h"
#include "plenko/base/director.h"
#include "plenko/base/schedulecallback.h"
#include "plenko/base/scheduler.h"
#include "plenko/base/glview.h"
#include "plenko/base/event.h"
#include "plenko/base/eventtouchlistener.h"
#include "plenko/base/eventkeybord.h"
#include "plenko/base/eventdispatcher.h"

#include "plenko/node/node.h"
#include "plenko/node/scene.h"

#include "plenko/action/action.h"
#include "plenko/action/actionmgr.h"
