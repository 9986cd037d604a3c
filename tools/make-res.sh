#!/usr/bin/env bash
# Draws every picture and sound of Skimmo into res/ (or the folder given as
# the first argument). The output is committed, so the game never needs this
# script to run; it is here so the art can be changed and made again.
#
# Needs ImageMagick 6, sox and lame (Debian: imagemagick sox lame) and the
# DejaVu fonts (fonts-dejavu-core). ImageMagick is called by its full path
# because a "convert" earlier in PATH may be something else.
#
# Pictures are written as 8-bit RGBA PNGs without time stamps: the engine's
# PNG loader copies four bytes per pixel and takes no other layout, and
# stripped files come out byte-identical on every run.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../res}
mkdir -p "$out"
out=$(cd "$out" && pwd)

IM=/usr/bin/convert
FONT_BOLD=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
for tool in "$IM" sox lame; do
    command -v "$tool" >/dev/null || { echo "make-res: $tool is missing" >&2; exit 1; }
done
[ -r "$FONT_BOLD" ] || { echo "make-res: $FONT_BOLD is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints the value of an arithmetic expression (floating point).
calc() {
    awk "BEGIN { print $1 }"
}

# Writes the image on standard input as a stripped 8-bit RGBA PNG.
save_png() {
    "$IM" - -strip -define png:exclude-chunks=date,time -define png:compression-level=9 "PNG32:$1"
}

# --- Background --------------------------------------------------------------
# 240 x 427, drawn at 1.5 times its size so that it covers the 360 x 640
# window. The top left stays a mid blue because the score is written there in
# white.
make_background() {
    local w=240 h=427
    # Sky: mid blue at the top, paler towards the horizon.
    "$IM" -size ${w}x300 gradient:'#3a74c2'-'#a9d8f2' \
        -size ${w}x127 gradient:'#a9d8f2'-'#e6f6fb' -append "$work/sky.png"

    # Clouds: clusters of round puffs with a flat base, softened a little.
    cloud() { # x y scale
        local x=$1 y=$2 s=$3
        printf 'ellipse %s,%s %s,%s 0,360 ' \
            "$x" "$y" "$(calc "16*$s")" "$(calc "10*$s")" \
            "$(calc "$x+14*$s")" "$(calc "$y-7*$s")" "$(calc "14*$s")" "$(calc "12*$s")" \
            "$(calc "$x+30*$s")" "$(calc "$y-2*$s")" "$(calc "13*$s")" "$(calc "10*$s")" \
            "$(calc "$x+42*$s")" "$y" "$(calc "11*$s")" "$(calc "8*$s")"
        printf 'rectangle %s,%s %s,%s ' \
            "$x" "$y" "$(calc "$x+42*$s")" "$(calc "$y+8*$s")"
    }
    local clouds
    clouds="$(cloud 18 118 1.0) $(cloud 176 46 0.75) $(cloud 160 205 1.15) $(cloud 40 265 0.7)"
    "$IM" -size ${w}x${h} xc:none -fill '#ffffff' -draw "$clouds" \
        -blur 0x1.2 -channel A -evaluate multiply 0.95 +channel "$work/clouds.png"
    # A faint blue underside gives the puffs some volume.
    "$IM" -size ${w}x${h} xc:none -fill '#d3e4f3' -draw "$clouds" \
        -blur 0x1.2 "$work/clouds_shade.png"

    # Distant town in two hazy layers: the farther one paler.
    town() { # base colour seed
        local base=$1 colour=$2 seed=$3 x=0 i=$3 bw bh shapes=""
        local widths=(14 9 18 12 7 16 11 20 10 15 8 17 13 9 19 12 16)
        local heights=(34 52 28 44 62 36 48 30 56 40 70 33 46 58 31 42 37)
        while [ $x -lt $w ]; do
            bw=${widths[$((i % ${#widths[@]}))]}
            bh=${heights[$(((i * 5) % ${#heights[@]}))]}
            shapes+="rectangle $x,$((base - bh)) $((x + bw - 1)),$h "
            # A mast on the tallest towers.
            if [ "$bh" -ge 56 ]; then
                shapes+="rectangle $((x + bw / 2)),$((base - bh - 8)) $((x + bw / 2)),$((base - bh)) "
            fi
            x=$((x + bw))
            i=$((i + 1))
        done
        "$IM" -size ${w}x${h} xc:none -fill "$colour" -draw "$shapes" "$work/town$seed.png"
    }
    town 360 '#c2ddef' 3
    town 378 '#a3c8e2' 0

    # Two rows of rolling hills in front of the town, then a hedge of bushes.
    local bushes="" bx
    for bx in $(seq -6 13 250); do
        bushes+="circle $bx,$((398 + (bx * 7) % 5)) $((bx + 9)),$((398 + (bx * 7) % 5)) "
    done
    "$IM" -size ${w}x${h} xc:none \
        -fill '#98d48a' -draw "ellipse 30,392 80,40 0,360 ellipse 150,398 95,36 0,360 ellipse 250,390 70,42 0,360" \
        -fill '#78c06a' -draw "ellipse 95,410 90,30 0,360 ellipse 215,412 80,28 0,360 ellipse -20,412 60,26 0,360" \
        -fill '#55a452' -draw "$bushes" \
        "$work/hills.png"

    # The ground: a grass lip over sandy earth with a diagonal stripe.
    "$IM" -size ${w}x26 xc:'#e4c88c' \
        -fx "(i+j)%14<7 ? u : u*0.94" \
        -fill '#6cc24a' -draw "rectangle 0,0 $w,2" \
        -fill '#4a9a3a' -draw "rectangle 0,3 $w,4" \
        -fill '#cfae6d' -draw "rectangle 0,5 $w,5" \
        "$work/ground.png"

    "$IM" "$work/sky.png" \
        \( "$work/clouds_shade.png" -geometry +0+2 \) -composite \
        "$work/clouds.png" -composite \
        "$work/town3.png" -composite \
        "$work/town0.png" -composite \
        "$work/hills.png" -composite \
        \( "$work/ground.png" -geometry +0+401 \) -composite \
        -alpha off miff:- | save_png "$out/bg_day.png"
}

# --- Bird --------------------------------------------------------------------
# 34 x 24, facing right. Drawn eight times larger and scaled down, which gives
# smooth edges at the small size. The wing turns about its shoulder: up,
# level, down. Coordinates below are in pixels of the final picture.
BIRD_BODY='#2fb8a5' BIRD_DARK='#1d7f79' BIRD_BELLY='#fbf1cf' BIRD_LINE='#1b3340'
BIRD_BEAK='#ffb02e' BIRD_BEAK_LOW='#ef8420' BIRD_CHEEK='#ff9c9c'

# Prints one draw primitive with every coordinate (words made of digits,
# dots and commas) multiplied by 8; a word marked with a leading @ (an arc's
# angles) is kept as it is.
x8() {
    local word result=""
    for word in "$@"; do
        if [[ $word == @* ]]; then
            result+="${word#@} "
        elif [[ $word =~ ^-?[0-9.]+(,-?[0-9.]+)?$ ]]; then
            local a=${word%%,*} b=${word#*,}
            if [ "$a" = "$word" ]; then
                result+="$(calc "$a*8") "
            else
                result+="$(calc "$a*8"),$(calc "$b*8") "
            fi
        else
            result+="$word "
        fi
    done
    printf '%s' "$result"
}

make_bird() { # file wing-angle wing-lift
    local file=$1 angle=$2 lift=$3
    local line=10
    # The body is filled twice: the second time without outline, to hide the
    # crest's root; its outline goes on after the belly.
    "$IM" -size 272x192 xc:none -stroke "$BIRD_LINE" -strokewidth $line \
        -fill "$BIRD_DARK" -draw "$(x8 polygon 0.6,7.6 7,10.5 7,16 0.6,18.4 2.8,13)" \
        -fill "$BIRD_BODY" -draw "$(x8 ellipse 16.5,13 12.5,10.3 @0,360)" \
        -fill "$BIRD_BODY" -draw "$(x8 polygon 13,3.6 14.6,0.8 16.4,3 18.6,1.2 19,3.8)" \
        -stroke none -draw "$(x8 ellipse 16.5,13 12.5,10.3 @0,360)" \
        -stroke none -fill "$BIRD_BELLY" -draw "$(x8 ellipse 18.5,17.2 8.6,5.4 @0,360)" \
        -fill "$BIRD_CHEEK" -draw "$(x8 ellipse 22.6,14 2,1.3 @0,360)" \
        -stroke "$BIRD_LINE" -strokewidth $line -fill none \
        -draw "$(x8 ellipse 16.5,13 12.5,10.3 @0,360)" \
        -strokewidth 8 -fill white -draw "$(x8 circle 22.8,8.4 22.8,11.9)" \
        -stroke none -fill "$BIRD_LINE" -draw "$(x8 circle 24,8.7 24,10.5)" \
        -fill white -draw "$(x8 circle 24.6,7.9 24.6,8.5)" \
        -stroke "$BIRD_LINE" -strokewidth 8 \
        -fill "$BIRD_BEAK_LOW" -draw "$(x8 polygon 26.6,13.4 32.2,14.2 27,17.4)" \
        -fill "$BIRD_BEAK" -draw "$(x8 polygon 26.2,9.2 33.4,12.7 26.8,14.2)" \
        -strokewidth $line -fill "$BIRD_DARK" \
        -draw "translate $((14 * 8)),$(calc "(13.5-($lift))*8") rotate $angle $(x8 ellipse -5.5,0 6.6,3.6 @0,360)" \
        -stroke none -fill "$BIRD_BODY" \
        -draw "translate $((14 * 8)),$(calc "(13.5-($lift))*8") rotate $angle $(x8 ellipse -5,-1 4.6,1.6 @0,360)" \
        -filter box -resize 34x24! miff:- | save_png "$out/$file"
}

# --- Pipes -------------------------------------------------------------------
# 46 x 640 each, drawn pixel by pixel (no smoothing) so that the edge between
# the transparent padding and the pipe falls exactly on a row boundary. The
# play scene keeps the bird safe while it is 170 to 350 above the lower
# pipe's centre; the bird is 24 high, so the lower pipe's open end must be
# 158 above its centre (rows 0-161 transparent) and the upper pipe's, placed
# 500 higher, 138 below its own centre (rows 458-639 transparent). The body is
# 40 wide and the lip 46, the full width the collision rule allows.
PIPE_LIP_ROWS=24
PIPE_COLOUR='#d8703c' PIPE_LINE='#4a2314'

# Prints one row of the pipe's cylinder shading, WIDTH pixels wide, with a
# dark outline column on each side.
pipe_row() { # width
    local width=$1
    "$IM" -size "${width}x1" xc:"$PIPE_COLOUR" -fx "
        pos = (i - 0.5) / (w - 2);
        lum = 0.72 + 0.5 * exp(-pow((pos - 0.3) / 0.2, 2)) - 0.15 * pos
            + 0.3 * exp(-pow((pos - 0.2) / 0.03, 2));
        min(1, u * lum)" \
        -fill "$PIPE_LINE" -draw "point 0,0 point $((width - 1)),0" \
        "$work/row$width.png"
}

# A pipe of ROWS visible rows with its open end (the lip) at the top.
pipe_visible() { # rows file
    local rows=$1 file=$2
    local body=$((rows - PIPE_LIP_ROWS))
    "$IM" \( "$work/row46.png" -scale "46x${PIPE_LIP_ROWS}!" \
            -fill "$PIPE_LINE" -draw "rectangle 0,0 45,0 rectangle 0,$((PIPE_LIP_ROWS - 1)) 45,$((PIPE_LIP_ROWS - 1))" \
            -fill '#ffffff40' -draw "rectangle 1,1 44,2" \) \
        \( "$work/row40.png" -scale "40x${body}!" -bordercolor none -border 3x0 \
            -fill '#00000038' -draw "rectangle 4,0 41,3" \) \
        -append "$file"
}

make_pipes() {
    pipe_row 46
    pipe_row 40
    pipe_visible 478 "$work/pipe_up_visible.png"
    pipe_visible 458 "$work/pipe_down_visible.png"
    "$IM" -size 46x162 xc:none "$work/pipe_up_visible.png" -append \
        miff:- | save_png "$out/pipe_up.png"
    "$IM" \( "$work/pipe_down_visible.png" -flip \) -size 46x182 xc:none -append \
        miff:- | save_png "$out/pipe_down.png"
}

# Refuses pipes whose padding does not end on the rows the collision rule
# needs: prints the smallest and largest alpha of a band of rows.
alpha_range() { # file first-row row-count
    "$IM" "$1" -crop "46x$3+0+$2" +repage -alpha extract -format '%[min] %[max]' info:
}
check_pipes() {
    local failed=0
    expect() { # file first count "min max"
        local got
        got=$(alpha_range "$1" "$2" "$3")
        if [ "$got" != "$4" ]; then
            echo "make-res: $(basename "$1") rows $2-$(($2 + $3 - 1)): alpha $got, want $4" >&2
            failed=1
        fi
    }
    expect "$out/pipe_up.png" 0 162 "0 0"
    expect "$out/pipe_up.png" 162 1 "65535 65535"
    expect "$out/pipe_down.png" 457 1 "65535 65535"
    expect "$out/pipe_down.png" 458 182 "0 0"
    return $failed
}

# --- Captions and panels ------------------------------------------------------
# Bold text with a dark outline and a soft drop shadow, filled with a
# vertical gradient, centred in a transparent canvas.
styled_text() { # canvas text pointsize top-colour bottom-colour outline-colour outline-width file
    local canvas=$1 text=$2 size=$3 top=$4 bottom=$5 line=$6 width=$7 file=$8
    local at=+0+0
    local common=(-size "$canvas" xc:none -font "$FONT_BOLD" -pointsize "$size" -gravity center)
    "$IM" "${common[@]}" -fill "$line" -stroke "$line" -strokewidth "$width" -annotate "$at" "$text" \
        "$work/text_line.png"
    "$IM" "${common[@]}" -fill white -stroke none -annotate "$at" "$text" "$work/text_mask.png"
    "$IM" -size "$canvas" gradient:"$top"-"$bottom" -alpha set "$work/text_mask.png" \
        -compose DstIn -composite "$work/text_fill.png"
    "$IM" \( "$work/text_line.png" -background none -channel A -evaluate multiply 0.45 +channel \
            -geometry +0+3 \) \
        -size "$canvas" xc:none +swap -composite \
        "$work/text_line.png" -composite \
        "$work/text_fill.png" -composite miff:- | save_png "$out/$file"
}

# A 120 x 44 button: a rounded face over a darker base that shows as a 3-pixel
# lip below it, a glossy upper half and a white caption.
make_button() { # caption top-colour bottom-colour base-colour line-colour file
    local text=$1 top=$2 bottom=$3 base=$4 line=$5 file=$6
    "$IM" -size 120x44 xc:none -fill white -draw "roundrectangle 1,1 118,39 11,11" "$work/face_mask.png"
    "$IM" -size 120x44 gradient:"$top"-"$bottom" -alpha set "$work/face_mask.png" \
        -compose DstIn -composite "$work/face.png"
    "$IM" -size 120x44 xc:none \
        -fill "$line" -draw "roundrectangle 0,0 119,43 12,12" \
        -fill "$base" -draw "roundrectangle 2,4 117,41 10,10" \
        "$work/face.png" -composite \
        -fill '#ffffff38' -draw "roundrectangle 5,3 114,19 8,8" \
        -font "$FONT_BOLD" -pointsize 20 -gravity center \
        -fill "$line" -stroke "$line" -strokewidth 4 -annotate +0-1 "$text" \
        -fill white -stroke none -annotate +0-1 "$text" \
        miff:- | save_png "$out/$file"
}

# The score board, 220 x 148, centred 80 above the window's middle. The game
# writes the best score in white, 45 pixels high, centred 40 below the
# board's centre with the digits' base 16 below that: in the board's own rows
# (from the top) the digits fill about rows 97 to 130. They sit in a plain,
# dark slot; the caption goes in a lighter band at the top.
make_board() {
    local line='#131b31' rim='#f2e2b6' panel='#2c3c69' band='#3b5190' slot='#1c2747'
    "$IM" -size 220x148 xc:none \
        -fill "$line" -draw "roundrectangle 0,0 219,147 16,16" \
        -fill "$rim" -draw "roundrectangle 2,2 217,145 14,14" \
        -fill "$line" -draw "roundrectangle 6,6 213,141 11,11" \
        -fill "$panel" -draw "roundrectangle 7,7 212,140 10,10" \
        -fill "$band" -draw "roundrectangle 7,7 212,56 10,10 rectangle 7,40 212,56" \
        -fill '#ffffff22' -draw "rectangle 12,10 207,11" \
        -fill "$line" -draw "rectangle 7,57 212,57" \
        -fill '#6f86c4' -draw "roundrectangle 38,87 181,137 11,11" \
        -fill "$slot" -draw "roundrectangle 38,85 181,135 11,11" \
        -font "$FONT_BOLD" -pointsize 26 -gravity north \
        -fill "$line" -stroke "$line" -strokewidth 5 -annotate +0+15 BEST \
        -fill '#ffd45a' -stroke none -annotate +0+15 BEST \
        miff:- | save_png "$out/broad.png"
}

# --- Sounds --------------------------------------------------------------------
# sox runs in repeatable mode (-R), so its noise and dither are the same on
# every run.

# The logo jingle, about 1.1 s: four plucked notes rising through a major
# chord, each with a soft octave above it, in a little room.
make_logo() {
    local notes=(523.25 659.26 783.99 1046.50) i delay length
    for i in 0 1 2 3; do
        delay=$(calc "$i * 0.11")
        length=$(calc "1.05 - $i * 0.11")
        sox -R -n -r 44100 -c 1 -b 16 "$work/note$i.wav" \
            synth "$length" pluck "${notes[$i]}" synth "$length" sine mix "$(calc "${notes[$i]} * 2")" \
            fade q 0.004 "$length" "$(calc "$length - 0.02")" pad "$delay" 0
    done
    sox -R -m "$work"/note[0-3].wav "$work/logo.wav" \
        lowpass 6000 reverb 35 50 70 norm -3 fade q 0 1.1 0.3 trim 0 1.1 2>/dev/null
    lame --silent -b 64 -m m "$work/logo.wav" "$out/logo.mp3"
}

# The wing beat, 0.15 s of 16-bit PCM: a band of pink noise around 1.2 kHz
# that starts within 8 ms and dies away over the rest.
make_wing() {
    sox -R -n -r 44100 -c 1 -b 16 -e signed-integer "$out/Wing.wav" \
        synth 0.15 pinknoise band -n 1200 1000 fade q 0.008 0.15 0.13 norm -3
}

# --- Everything ------------------------------------------------------------------
make_background
make_bird b1.png 32 1.5      # wing up
make_bird b2.png 0 0         # wing level
make_bird b3.png -30 -0.5    # wing down
make_pipes
check_pipes
styled_text 220x70 Skimmo 45 '#fff6c8' '#ffb830' '#24324f' 9 title.png
styled_text 240x60 'GAME OVER' 32 '#ffffff' '#ffa27a' '#3a1f3f' 8 over.png
make_button NEW '#8ee06a' '#3eaa3c' '#23752c' '#173322' new.png
make_button EXIT '#ff9a74' '#e04a3c' '#9c2a26' '#3a1616' exit.png
make_board
make_logo
make_wing
