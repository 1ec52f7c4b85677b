#pragma once
// Resource identifiers shared by the resource script and the code.

#define IDR_PNG_BANNER          101  // banner picture, 460 x 230
#define IDR_PNG_CLOSE           102  // close button, four frames
#define IDR_PNG_MINIMIZE        103  // minimise button, four frames
#define IDR_PNG_EDIT            104  // edit box frame strip
#define IDR_PNG_CHECK_OFF       105  // unchecked box strip
#define IDR_PNG_CHECK_ON        106  // checked box strip
#define IDR_PNG_BUTTON          107  // push button, four frames
#define IDI_APP_ICON            108
#define IDR_PNG_PROGRESS_TRACK  110
#define IDR_PNG_PROGRESS_FILL   111
#define IDR_APP_PACKAGE         112  // the payload package, resource type "APP"
#define IDR_PNG_STRIP_BACK      114  // error strip background
#define IDR_PNG_STRIP_ICON      115  // error strip icon, four frames

// The same images drawn at 1.5 and 2 times the size for scaled screens, under the 1x image's
// id plus 1000 and 2000 (banner: 1101 and 2101).
#define IDR_PNG_SCALED_STEP     1000
#ifdef __cplusplus
// The id of the image id drawn at percent (100, 150 or 200) of its size.
inline int ScaledImageId(int id, int percent) { return id + (percent - 100) / 50 * IDR_PNG_SCALED_STEP; }
#endif

#define IDS_FULL_VERSION        113
#define IDS_PRODUCT_NAME        114
#define IDS_INSTALL_SIZE        115
#define IDS_DISPLAY_NAME        116
#define IDS_MAJOR_VERSION       117
#define IDS_MINOR_VERSION       118
#define IDS_PUBLISHER           119
#define IDS_PUBLISHER_URL       120
#define IDS_PRODUCT_GUID        121
