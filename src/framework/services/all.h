#pragma once
// The framework's services, one factory each; a program adds the ones it uses to its AppBuilder.
#include "app_service.h"
#include "clipboard_service.h"
#include "dialog_service.h"
#include "event_service.h"
#include "fs_service.h"
#include "opener_service.h"
#include "os_service.h"
#include "path_service.h"
#include "single_instance_service.h"
#include "webview_service.h"
#include "window_service.h"
#include "window_state_service.h"
