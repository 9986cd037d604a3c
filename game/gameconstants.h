#pragma once

// The numbers Skimmo's play and layout are made of, shared by the game and by
// the checks on its art (tests/game), so the art is judged against the same
// figures the game runs with. Pixels of the window, y up.
namespace skimmo {

/// The window the game opens.
constexpr int kWindowWidth = 360;
constexpr int kWindowHeight = 640;

/// The background picture is drawn 1.5 times its size to fill the window.
constexpr float kBackgroundScale = 1.5f;

/// Everything in play moves in whole frames by fixed pixel amounts.
constexpr float kSinkPerFrame = 3.0f;
constexpr float kScrollPerFrame = 3.0f;
constexpr float kFlapLift = 50.0f;

/// The upper pipe of a pair is centred this far above the lower one.
constexpr float kPairGap = 500.0f;
/// A pair that passes kLeftScreenX comes back at kRecycleX.
constexpr float kRecycleX = 500.0f;
constexpr float kLeftScreenX = -20.0f;
/// The recycled lower pipe's y is a whole number from 0 to kGapRange - 1
/// (plenko::randomInt).
constexpr int kGapRange = 200;

/// The bird is level with a pair while their centres are less than this
/// apart, and then safe while it is kLowestClearance to kHighestClearance
/// above the lower pipe's centre.
constexpr float kLevelBand = 40.0f;
constexpr float kLowestClearance = 170.0f;
constexpr float kHighestClearance = 350.0f;

/// The score and best-score labels: white, this size.
constexpr int kLabelFontSize = 45;
/// The score label's position: the centre of its first digit from the left
/// edge (its left edge stays there as digits are added), and below the top
/// edge.
constexpr float kScoreX = 20.0f;
constexpr float kScoreBelowTop = 60.0f;
/// The game-over board and the best-score label, above the window's centre.
constexpr float kBoardAboveCentre = 80.0f;
constexpr float kBestLabelAboveCentre = 40.0f;

/// The sheet the bird's frames and the pipes are drawn from, packed from
/// res/b1.png, b2.png, b3.png, pipe_down.png and pipe_up.png when the game
/// is built; its frames are named after those files.
constexpr const char* kSheetFile = "res/skimmo.json";

/// The save key of the best score.
constexpr const char* kBestKey = "best";

} // namespace skimmo
