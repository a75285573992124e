// The game's state for one run: plain globals, never stored, reset only by
// starting the process again. Everything that must survive a restart lives in
// the stored settings instead.
#pragma once

// A router's scene number: which screen or level to go to next.
using SceneId = int;

// Narrow-screen fitting, fixed once at start-up.
extern bool isPhone;          // the window is narrower than 4:3
extern float phoneScale;      // the layer scale that undoes the exact-fit stretch
extern float phonePosChange;  // design units left free at each window edge

// Sound switch: 1 on, 0 off.
extern int Music;
// Effect id of the last effect started by playSFX.
extern int SFX;

// What the host's back key does: -1 main screen, 0 level map, 10 a level is played.
extern int keyBackPopupAction;
// The current level, 1..18.
extern int whichLevel;
// The level map is to drive its car on to the next level.
extern bool isDriveOn;

// The girl's chosen items: 0 nothing chosen, 1..10 the item.
extern int Girl_Dress;
extern int Girl_EarRing;
extern int Girl_Bracelet;
extern int Girl_Necklace;
extern int Girl_Shoes;
extern int Girl_HairBand;
extern int Girl_Glass;

// Daddy's chosen items: 0 nothing chosen, 1..10 the item.
extern int Daddy_Hair;
extern int Daddy_Dress;
extern int Daddy_Shoes;
extern int Daddy_Glass;
extern int Daddy_Shirt;

// The chosen car items: 0 the default part, 1..10 the item.
extern int Car_Color;
extern int Car_Sit;
extern int Car_Glass;
extern int Car_Stiker;
extern int Car_Tyer;

// Slash-separated class paths of the host: the activity whose static methods
// the bridge calls, and the class that answers the connectivity test. Both are
// build settings.
extern const char* const AppActivityClassName;
extern const char* const ConnectivityClassName;
