/*
 * Holds a constant table that gives each picture an id, a path, a pixel size, a drawing style and
 * a base colour, and hands it out through one accessor. Single pictures are written directly as
 * rows, while animation sheets go through sheet(), which multiplies the cell size by the grid so
 * that the total size always fits the cells. The painters work on one row at a time: paintPlayArt
 * picks a drawing by id, paintGeneric by style, and both derive their tones from the row's colour.
 * The table is built on first use and does not change afterwards, so callers need no set-up step.
 */
#include "ImageCatalog.h"

namespace assetgen {

namespace {
constexpr Rgba kRed{214, 60, 52, 255};
// As a backdrop in paintPlayArt this runs from (255, 175, 50) at factor 1.25 down to (129, 77, 22)
// at 0.55.
constexpr Rgba kOrange{236, 140, 40, 255};
// Red reaches the clamp before green does: factor 1.2 gives (255, 247, 72), so highlights turn
// paler as well as brighter. A stronger red here would not show in them.
constexpr Rgba kYellow{246, 206, 60, 255};
// On the parallax strips the two rows of hills become (52, 127, 60) and (38, 93, 44), from factors
// 0.75 and 0.55. The base has to be light enough for both to stay apart.
constexpr Rgba kGreen{70, 170, 80, 255};
// In paintSheet the first cell's body is (32, 128, 136), at factor 0.8, and the fifth reaches the
// base tone itself.
constexpr Rgba kTeal{40, 160, 170, 255};
// A Panel row uses the base tone unchanged for its face and half of it, here (30, 55, 105), for
// its border.
constexpr Rgba kBlue{60, 110, 210, 255};
constexpr Rgba kPurple{140, 80, 190, 255};
constexpr Rgba kGrey{130, 130, 140, 255};
// An Object row in this tone gets a (84, 57, 36) border around a fill that starts near (168, 115,
// 72) at the top.
constexpr Rgba kBrown{140, 96, 60, 255};
// Halving this for a Panel border gives (20, 20, 26), only 20 to 26 levels below the face, so the
// frame is faint. Darkening the base would shrink that step further.
constexpr Rgba kDark{40, 40, 52, 255};
constexpr Rgba kWhite{240, 240, 240, 255};

// Builds the row of an animation sheet from its cell size and grid, so that nobody has to work out
// the total size by hand. Sheet 113 passes cells of 113 x 123 in 7 columns and 2 rows, which gives
// a picture of 791 x 246; its 11 cells fill the first row and four places of the second. `cells`
// must not exceed cols * rows, or the painters would place cells below the canvas, and `cw` and
// `cols` must be at least 1 because paintSheet divides by both the cell width and the column
// count.
ImageSpec sheet(int id, const char* path, int cw, int ch, int cols, int rows, int cells, Rgba c)
{
    // The members are filled by position, so two swapped ints would still compile. Columns and
    // rows are not stored: painters get the columns back as width / cellWidth, which is exact
    // because the width is a product of the two. For sheet 113 that is 791 / 113 = 7, so cell 10
    // lies in column 3 of row 1, with its corner at (339, 123).
    return {id, path, cw * cols, ch * rows, Style::Sheet, c, cw, ch, cells};
}
} // namespace

// The table is a local static, so it is constructed during the first call, and the language makes
// other threads that call at that moment wait until it is complete. Later calls only return the
// reference. The vector is const and never grows, so references and pointers to its rows stay
// valid until the statics are destroyed at program exit.
const std::vector<ImageSpec>& imageCatalog()
{
    using S = Style;
    // Ids are typed by hand and equal the row's index, so imageCatalog()[113] is
    // Gameplay/solder_1.png; nothing checks this, so keep them consecutive. paintPlayArt switches
    // on literal ids, for example 63 and 65 for the walk buttons, so inserting a row in the middle
    // and renumbering would give its drawings to other pictures, while appending at the end leaves
    // them in place. Paths use forward slashes because baseName() looks for no other separator.
    // Rows without cell members get zeros there, so a row with Style::Sheet must come from
    // sheet().
    static const std::vector<ImageSpec> catalog = {
        {0, "Boss/boss1.png", 300, 330, S::Object, kRed},
        {1, "Boss/boss2.png", 260, 430, S::Object, kPurple},
        {2, "Boss/boss3.png", 260, 360, S::Object, kBrown},
        sheet(3, "Boss/boss4.png", 395, 350, 5, 1, 5, kTeal),
        sheet(4, "Boss/boss5.png", 407, 380, 5, 1, 5, kOrange),
        {5, "Boss/boss6.png", 350, 300, S::Object, kDark}, // a floating skull: eyes, crown and mouth at its muzzle
        {6, "Boss/boss_3a.png", 72, 36, S::Bullet, kOrange},
        {7, "Boss/danboss.png", 100, 100, S::Round, kRed}, // one boss bullet cuts (0, 0, 100, 100)
        sheet(8, "Boss/effecShoot.png", 150, 150, 4, 1, 4, kYellow),
        sheet(9, "Boss/effecShoot2.png", 150, 150, 4, 1, 4, kOrange),
        {10, "Boss/effSkill.png", 200, 200, S::Round, kPurple},
        {11, "Boss/shoot1.png", 240, 80, S::Object, kGrey},
        {12, "Boss/skill_1.png", 120, 120, S::Round, kRed},
        {13, "Boss/skill_2.png", 72, 40, S::Bullet, kPurple},
        {14, "Boss/skill_3.png", 120, 120, S::Round, kBlue},
        {15, "Boss/skill_4.png", 120, 120, S::Round, kGreen},
        {16, "Boss/skill_5.png", 72, 40, S::Bullet, kTeal},
        {17, "Boss/skill_6.png", 72, 40, S::Bullet, kYellow},
        {18, "Boss/skill_7.png", 72, 40, S::Bullet, kRed},
        {19, "Boss/skill_8.png", 120, 120, S::Round, kOrange},

        {20, "common/arrow.png", 60, 60, S::Object, kWhite},
        {21, "common/bg_black_round.png", 40, 40, S::Panel, kDark},
        {22, "common/bg_edt.png", 400, 70, S::Panel, kWhite},
        {23, "common/bg_popup.png", 100, 100, S::Panel, kBlue},
        {24, "common/bgBlack.png", 100, 100, S::Backdrop, Rgba{0, 0, 0, 255}},
        {25, "common/bgedt_tran.png", 100, 900, S::Clear, Rgba{}},
        {26, "common/bt_accept.png", 200, 80, S::Object, kGreen},
        {27, "common/bt_bg1.png", 120, 60, S::Panel, kOrange},
        {28, "common/bt_bg2.png", 120, 60, S::Panel, kYellow},
        {29, "common/bt_close_advgame.png", 60, 60, S::Round, kRed},
        {30, "common/bt_download_advgame.png", 160, 60, S::Object, kGreen},
        {31, "common/bt_download_select_advgame.png", 160, 60, S::Object, kTeal},
        {32, "common/bt_huy.png", 200, 80, S::Object, kRed},
        {33, "common/button_fb.png", 200, 80, S::Object, kBlue},
        {34, "common/ic_refresh.png", 60, 60, S::Round, kTeal},
        {35, "common/icon_gamedf.png", 150, 150, S::Object, kPurple},
        sheet(36, "common/loadding.png", 120, 120, 3, 3, 9, kWhite),
        {37, "common/popup_bgnormal.png", 564, 360, S::Panel, kBlue},
        {38, "common/sale.png", 80, 80, S::Round, kRed},
        {39, "common/splash1.png", 1200, 720, S::Backdrop, kDark},
        {40, "common/video_defaut.png", 200, 150, S::Object, kGrey},

        {41, "conf/item_game1.png", 150, 150, S::Object, kTeal},

        {42, "Gameplay/bg_11.png", 1200, 720, S::Backdrop, kBlue},
        {43, "Gameplay/bg_12.png", 1300, 320, S::Strip, kGreen},
        {44, "Gameplay/bg_21.png", 1200, 720, S::Backdrop, kOrange},
        {45, "Gameplay/bg_22.png", 1300, 320, S::Strip, kBrown},
        {46, "Gameplay/bg_31.png", 1200, 720, S::Backdrop, kTeal},
        {47, "Gameplay/bg_32.png", 1300, 320, S::Strip, kGreen},
        {48, "Gameplay/bg_41.png", 1200, 720, S::Backdrop, kPurple},
        {49, "Gameplay/bg_42.png", 1300, 320, S::Strip, kDark},
        {50, "Gameplay/bg_51.png", 1200, 720, S::Backdrop, kWhite},
        {51, "Gameplay/bg_52.png", 1300, 320, S::Strip, kBlue},
        {52, "Gameplay/bg_61.png", 1200, 720, S::Backdrop, kRed},
        {53, "Gameplay/bg_62.png", 1300, 320, S::Strip, kBrown},
        {54, "Gameplay/bg_coin.png", 240, 76, S::Panel, kDark},
        {55, "Gameplay/bg_effectitem.png", 100, 100, S::Round, kYellow},
        {56, "Gameplay/bg_heart.png", 240, 76, S::Panel, kDark},
        {57, "Gameplay/bg_item_shield.png", 140, 160, S::Round, Rgba{120, 200, 255, 150}},
        {58, "Gameplay/box_l.png", 120, 120, S::Object, kBrown},
        {59, "Gameplay/box_m.png", 80, 80, S::Object, kBrown},
        {60, "Gameplay/bt_back.png", 90, 90, S::Round, kOrange},
        {61, "Gameplay/bt_continue.png", 220, 80, S::Object, kGreen},
        {62, "Gameplay/bt_jump.png", 130, 130, S::Round, kBlue},
        {63, "Gameplay/bt_left.png", 130, 130, S::Round, kGrey},
        {64, "Gameplay/bt_pause.png", 80, 80, S::Round, kGrey},
        {65, "Gameplay/bt_right.png", 130, 130, S::Round, kGrey},
        {66, "Gameplay/bt_shoot1.png", 130, 130, S::Round, kRed},
        {67, "Gameplay/dan1.png", 60, 24, S::Bullet, kYellow},
        {68, "Gameplay/dan2.png", 60, 24, S::Bullet, kRed},
        {69, "Gameplay/dan3.png", 60, 24, S::Bullet, kBlue},
        {70, "Gameplay/dan4.png", 60, 24, S::Bullet, kGreen},
        {71, "Gameplay/dan5.png", 60, 28, S::Bullet, kOrange},
        {72, "Gameplay/dan6.png", 60, 28, S::Bullet, kPurple},
        {73, "Gameplay/effBeShoot.png", 80, 80, S::Round, kWhite},
        {74, "Gameplay/enemy_shot.png", 48, 32, S::Bullet, kRed},
        sheet(75, "Gameplay/explosion.png", 160, 160, 8, 1, 8, kOrange),
        {76, "Gameplay/filledstar.png", 40, 40, S::Round, kYellow},
        {77, "Gameplay/gameplay_18.png", 100, 100, S::Object, kGrey},
        sheet(78, "Gameplay/gold_coin.png", 50, 50, 6, 1, 6, kYellow),
        {79, "Gameplay/hand.png", 80, 80, S::Object, kWhite},
        {80, "Gameplay/heart.png", 50, 50, S::Round, kRed},
        {81, "Gameplay/hearth_boss.png", 300, 30, S::Bar, kRed},
        {82, "Gameplay/hearth_player.png", 200, 30, S::Bar, kGreen},
        {83, "Gameplay/icon_coin.png", 50, 50, S::Round, kYellow},
        {84, "Gameplay/icon_heart.png", 50, 50, S::Round, kRed},
        {85, "Gameplay/imgpsh_fullsize.png", 200, 200, S::Object, kGrey},
        {86, "Gameplay/item_box.png", 60, 60, S::Object, kBrown},
        {87, "Gameplay/item_heart.png", 60, 60, S::Round, kRed},
        {88, "Gameplay/item_weaponA.png", 60, 60, S::Object, kOrange},
        {89, "Gameplay/item_weaponB.png", 60, 60, S::Object, kPurple},
        {90, "Gameplay/item_weaponF.png", 60, 60, S::Object, kRed},
        {91, "Gameplay/item_weaponL.png", 60, 60, S::Object, kBlue},
        {92, "Gameplay/item_weaponM.png", 60, 60, S::Object, kGreen},
        {93, "Gameplay/item_weaponR.png", 60, 60, S::Object, kTeal},
        {94, "Gameplay/jump_land.png", 160, 60, S::Object, kGreen},
        sheet(95, "Gameplay/long_mland.png", 160, 90, 4, 1, 4, kBrown),
        {96, "Gameplay/machine.png", 120, 120, S::Object, kGrey},
        {97, "Gameplay/machine_1.png", 120, 120, S::Object, kGrey},
        {98, "Gameplay/machine_2.png", 120, 120, S::Object, kGrey},
        sheet(99, "Gameplay/main_frame.png", 81, 123, 7, 2, 14, kBlue),
        {100, "Gameplay/map_body2.png", 200, 200, S::Object, kBrown},
        {101, "Gameplay/map_body3.png", 200, 200, S::Object, kBrown},
        {102, "Gameplay/particle_main.png", 32, 32, S::Particle, kWhite},
        {103, "Gameplay/particleBlood1.png", 32, 32, S::Particle, kWhite},
        {104, "Gameplay/particleFire.png", 32, 32, S::Particle, kWhite},
        sheet(105, "Gameplay/pet_item.png", 92, 108, 4, 1, 4, kTeal),
        sheet(106, "Gameplay/short_mland.png", 80, 60, 4, 1, 4, kBrown),
        sheet(107, "Gameplay/silver_coin.png", 50, 50, 6, 1, 6, kGrey),
        {108, "Gameplay/skill_2.png", 120, 120, S::Round, kPurple},
        {109, "Gameplay/skill_4.png", 120, 120, S::Round, kGreen},
        {110, "Gameplay/skill_5.png", 120, 120, S::Round, kTeal},
        {111, "Gameplay/skill_6.png", 120, 120, S::Round, kYellow},
        {112, "Gameplay/snowflake.png", 32, 32, S::Particle, kWhite},
        sheet(113, "Gameplay/solder_1.png", 113, 123, 7, 2, 11, kGreen),
        sheet(114, "Gameplay/solder_2.png", 156, 123, 7, 1, 7, kOrange),
        sheet(115, "Gameplay/solder_3.png", 125, 110, 7, 1, 7, kPurple),
        sheet(116, "Gameplay/solder_4.png", 135, 140, 7, 1, 7, kRed),
        sheet(117, "Gameplay/solder_5.png", 75, 150, 7, 1, 7, kTeal),
        sheet(118, "Gameplay/solder_55.png", 71, 55, 5, 1, 5, kDark),
        {119, "Gameplay/stars.png", 100, 100, S::Round, kYellow},
        {120, "Gameplay/trap.png", 100, 100, S::Round, kRed}, // the saw: spins, round body
        {121, "Gameplay/trap_1.png", 100, 100, S::Round, kGrey},
        {122, "Gameplay/trap_2.png", 40, 300, S::Object, kRed}, // laser beam, hangs below its emitter
        {123, "Gameplay/trap_3.png", 100, 100, S::Object, kOrange},
        {124, "Gameplay/weaponA.png", 100, 60, S::Object, kOrange},
        {125, "Gameplay/weaponB.png", 100, 60, S::Object, kPurple},
        {126, "Gameplay/weaponF.png", 100, 60, S::Object, kRed},
        {127, "Gameplay/weaponL.png", 100, 60, S::Object, kBlue},
        {128, "Gameplay/weaponM.png", 100, 60, S::Object, kGreen},
        {129, "Gameplay/weaponR.png", 100, 60, S::Object, kTeal},

        {130, "Menu/bg_Menu.png", 1200, 720, S::Backdrop, kBlue},
        {131, "Menu/bt_moregame.png", 120, 120, S::Round, kPurple},
        {132, "Menu/bt_play.png", 300, 120, S::Object, kGreen},
        {133, "Menu/bt_shop.png", 120, 120, S::Round, kYellow},
        {134, "Menu/icon_rate.png", 110, 110, S::Round, kOrange},
        {135, "Menu/icon_share.png", 110, 110, S::Round, kBlue},
        {136, "Menu/icon_sound.png", 110, 110, S::Round, kGreen},
        {137, "Menu/icon_soundof.png", 110, 110, S::Round, kGrey},
        {138, "Menu/icon_upgrade.png", 120, 120, S::Round, kRed},
        {139, "Menu/logo.png", 600, 200, S::Object, kOrange},
        {140, "Menu/menugame.jpg", 1200, 720, S::Backdrop, kTeal},

        {141, "Popup/board.png", 640, 440, S::Panel, kBlue},
        {142, "Popup/bt1.png", 220, 80, S::Object, kGreen},
        {143, "Popup/bt2.png", 220, 80, S::Object, kOrange},
        {144, "Popup/bt3.png", 220, 80, S::Object, kRed},
        {145, "Popup/bt_buyLife.png", 220, 80, S::Object, kYellow},
        {146, "Popup/life.png", 80, 80, S::Round, kRed},
        {147, "Popup/logo.png", 400, 120, S::Object, kOrange},
        {148, "Popup/watch_video.png", 220, 80, S::Object, kPurple},

        {149, "Selectmap/bg_coin.png", 240, 76, S::Panel, kDark},
        {150, "Selectmap/bg_heart.png", 240, 76, S::Panel, kDark},
        {151, "Selectmap/bg_lock.png", 120, 120, S::Object, kGrey},
        {152, "Selectmap/gamemode.png", 500, 100, S::Object, kOrange},
        {153, "Selectmap/iselect.png", 100, 100, S::Round, kGreen},
        {154, "Selectmap/map1.png", 360, 360, S::Object, kBlue},
        {155, "Selectmap/map2.png", 360, 360, S::Object, kOrange},
        {156, "Selectmap/map3.png", 360, 360, S::Object, kTeal},
        {157, "Selectmap/map4.png", 360, 360, S::Object, kPurple},
        {158, "Selectmap/map5.png", 360, 360, S::Object, kGrey},
        {159, "Selectmap/map6.png", 360, 360, S::Object, kRed},
        {160, "Selectmap/selectmap.jpg", 1200, 720, S::Backdrop, kGreen},

        {161, "Shop/bg_coin.png", 380, 400, S::Panel, kDark},
        {162, "Shop/bt_buy.png", 200, 80, S::Object, kGreen},
        {163, "Shop/coin0.png", 200, 100, S::Round, kYellow},
        {164, "Shop/gold1.png", 200, 100, S::Round, kYellow},
        {165, "Shop/gold2.png", 200, 100, S::Round, kOrange},
        {166, "Shop/gold3.png", 200, 100, S::Round, kRed},
        {167, "Shop/logo.png", 400, 120, S::Object, kOrange},
        {168, "Shop/watch_video.png", 200, 80, S::Object, kPurple},

        {169, "Upgrade/bg_sung.png", 300, 200, S::Panel, kDark},
        {170, "Upgrade/bg_upgrade.jpg", 1200, 720, S::Backdrop, kPurple},
        {171, "Upgrade/bt_bgup.png", 1440, 110, S::Panel, kBlue},
        {172, "Upgrade/bt_nangcap.png", 200, 80, S::Object, kGreen},
        {173, "Upgrade/icon_heart.png", 100, 100, S::Round, kRed},
        {174, "Upgrade/sung_A.png", 240, 120, S::Object, kOrange},
        {175, "Upgrade/sung_B.png", 240, 120, S::Object, kPurple},
        {176, "Upgrade/sung_F.png", 240, 120, S::Object, kRed},
        {177, "Upgrade/sung_l.png", 240, 120, S::Object, kBlue},
        {178, "Upgrade/Sung_M.png", 240, 120, S::Object, kGreen},
        {179, "Upgrade/sung_R.png", 240, 120, S::Object, kTeal},
    };
    // Hands out the shared table instead of a copy, which would duplicate 180 rows and their path
    // strings on each call. A caller that wants to alter a row has to copy that row first.
    return catalog;
}

} // namespace assetgen
