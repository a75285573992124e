/*
 * Defines the shared globals with their values at process start, and the host class paths, taken
 * from the build where it sets them and from the defaults here otherwise.
 */
#include "game/helpers/Globals.h"

#ifndef WR_APP_ACTIVITY_CLASS
#define WR_APP_ACTIVITY_CLASS "com/wimbleroost/game/AppActivity"
#endif
#ifndef WR_CONNECTIVITY_CLASS
#define WR_CONNECTIVITY_CLASS "com/wimbleroost/game/Connectivity"
#endif

bool isPhone = false;
float phoneScale = 1.0f;
float phonePosChange = 0.0f;

int Music = 1;
int SFX = 0;

int keyBackPopupAction = -1;
int whichLevel = 1;
bool isDriveOn = false;

int Girl_Dress = 0;
int Girl_EarRing = 0;
int Girl_Bracelet = 0;
int Girl_Necklace = 0;
int Girl_Shoes = 0;
int Girl_HairBand = 0;
int Girl_Glass = 0;

int Daddy_Hair = 0;
int Daddy_Dress = 0;
int Daddy_Shoes = 0;
int Daddy_Glass = 0;
int Daddy_Shirt = 0;

int Car_Color = 0;
int Car_Sit = 0;
int Car_Glass = 0;
int Car_Stiker = 0;
int Car_Tyer = 0;

// These have external linkage despite const, because the included header declares them extern
// first.
const char* const AppActivityClassName = WR_APP_ACTIVITY_CLASS;
const char* const ConnectivityClassName = WR_CONNECTIVITY_CLASS;
