// Every action, easing and the frame animation in one include.
#pragma once

#include "engine/action/Action.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ActionManager.h"
#include "engine/action/Animation.h"
#include "engine/action/CardinalSpline.h"
#include "engine/action/Easing.h"
