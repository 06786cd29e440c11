#!/usr/bin/env python3
"""Draws the game's own pictures as SVG files under data/, in one flat style and one palette: ice
whites and blues, the OWNER blue and the PROXY red of the board, and the clubs' colours of
data/teamColors.json for the arenas.

    arenas         Arenas/arena<n>/arena, arenaTop, arenaBottom (n = 1..7)
    presentation   PresentationCards/cardOwner, cardProxy
    loading        LoadingScreen/background, cancel
    goalie panel   GoaliePanel/panel, button
    countdown      Countdown/frame, bar
    team logos     iconTeamLogo/<logo> (every value of the logo list)
    dice           DiceTextures/WINNING, LOSING, WINNINGEXTRA, outline, fade
    head-up display HUD/ score panel, clock, side highlights, points panels, bubbles, emoticon
                   button, goal light, set-off; banners/<bronze|silver|gold><Owner|Proxy|
                   OwnerInGame|ProxyInGame>
    messages       Messages/localPlayer, proxyPlayer, withoutPlayer, notice
    emoticons      Emoticons/1..8, picker, pickerCell, pickerText
    leave window   LeaveGame/quitButton, window, buttonYes, buttonNo
    tutorial       Tutorial/messageBox, diceBox, positionNumber
    result panel   EndGame/card, ownerPanel, proxyPanel, tiePanel, scoreOwner, scoreProxy, rewardPanel,
                   ticket, cup, mvp, mvpCard, mvpOwner, mvpProxy, button
    board          Board/board, ring, puck, arrowAim, arrowSync, arrowConfirmed, arrowHead, stop, bench,
                   statPanel, spark, favorite; Chooser/background, ice, nameBand; Tutorial/handTouch, handNoTouch
    swap panel     SwapPanel/skip
    figures        FigureTextures/back|front|front_outgame/<id> for every catalogue figure
    club logos     iconTeamLogoBlack/<logo>; iconTeamLogo/<club>, iconTeamLogoBlack/<club> for every
                   club code of the catalogue
    mini cards     Locker/MiniCards/<quality>_s<season>, _<edition>, _exclusive
    locker         Locker/favoriteStar, wish, sort, mostWanted, close; iconTeamLogo/<club><altlogo>
    figure card    Locker/<background>, pictures of the special seasons, statistic lines, pucks,
                   glow, skills and bonus panels
    menu bars      UI/BottomMenu/<page>, <page>Glow, arrows, bar; UI/Badges/round, square;
                   UI/TopMenu/bar, ticket, cup, plus, gear, profile, sliderBack, sliderFill
    small widgets  UI/Widgets/spinner; UI/Wifi/icon, background
    progress rows  UI/Challenges/row, rowActive, wash, glow, barBack, barFill, reward, remove, wait;
                   UI/Achievements/row, rowCompleted, pucksBack, pucksBackCompleted, puckGrey, puckLit,
                   completed
    trades         Locker/tradeArrow
    options, play  UI/Options/musicOn|Off, soundOn|Off, platform, social, holdRing, holdRingBack;
                   UI/Play/training, ranked, friendly, news, redeem, hotAndCold
    shop           Shop/ pack art per family and season, pack backgrounds, ticket packs, featured
                   art, the default product; Shop/Shields/<shield> for the team-logo table
    pack opening   Shop/shop_produit_<Premium|Standard>_Full[_<season>], shop_standardpack,
                   shop_produit_FEATURED, TeamPack_FoilBag; PackOpening/glow, halo, flash, spark,
                   expand, cardGlow

The output depends only on this file and data/teamColors.json: run it again to re-make the
pictures, or with --check to verify that the pictures in the repository are what it makes.

    tools/make_art.py [--data DATA_FOLDER] [--check]
"""

import argparse
import json
import math
import os
import sys

from generated import write_or_check

# ---------------------------------------------------------------- palette

ICE = "#f4f9fd"
ICE_SHADE = "#dcecf7"
ICE_LINE = "#9cc9e8"
NAVY = "#0e203a"
NAVY_LIGHT = "#1b3558"
STEEL = "#2f5a86"
OWNER = "#42cbf5"
PROXY = "#f85857"
WHITE = "#ffffff"
GOLD = "#f2c14e"

# The clubs whose colours dress the seven arenas, in arena order.
ARENA_CLUBS = ["hbg", "nml", "ivf", "kbs", "dwo", "fhs", "smh"]


def hex_colour(c):
    return "#%02x%02x%02x" % (c["r"], c["g"], c["b"])


def mix(a, b, t):
    """A colour between a and b (hex texts), t from 0 (a) to 1 (b)."""
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * t) for x, y in zip(pa, pb))


def svg(width, height, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s</svg>\n'
            % (width, height, width, height, "".join("  " + line + "\n" for line in body)))


def rect(x, y, w, h, fill, rx=0, extra=""):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"%s/>' % (x, y, w, h, rx, fill, extra)


def circle(cx, cy, r, fill, extra=""):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s"%s/>' % (cx, cy, r, fill, extra)


def line(x1, y1, x2, y2, stroke, width):
    return '<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g"/>' % (x1, y1, x2, y2, stroke, width)


# ---------------------------------------------------------------- arenas

def crowd(y0, rows, width, colour, seed):
    """Rows of heads in the stands: flat dots in tints of the club colour, placed by a fixed rule."""
    out = []
    for row in range(rows):
        y = y0 + 26 + row * 44
        offset = 22 if row % 2 else 0
        for col in range(26):
            x = 10 + offset + col * 42
            if x > width - 10:
                continue
            k = (seed * 31 + row * 7 + col * 13) % 5
            shade = [mix(colour, WHITE, 0.35), mix(colour, NAVY, 0.25), colour, mix(colour, WHITE, 0.6), mix(colour, NAVY, 0.5)][k]
            out.append(circle(x, y, 15, shade))
    return out


def rink(x, y, w, h, accent):
    """The ice surface seen from above: boards, blue lines, the red centre line and the circles."""
    out = [rect(x - 14, y - 14, w + 28, h + 28, STEEL, 150),
           rect(x, y, w, h, ICE, 140),
           rect(x + 30, y + 30, w - 60, h - 60, "none", 120, ' stroke="%s" stroke-width="4"' % ICE_SHADE)]
    cy = y + h / 2
    for ly in (y + h * 0.33, y + h * 0.67):
        out.append(rect(x, ly - 9, w, 18, ICE_LINE))
    out.append(rect(x, cy - 6, w, 12, mix(PROXY, WHITE, 0.25)))
    out.append(circle(x + w / 2, cy, 130, "none", ' stroke="%s" stroke-width="6"' % ICE_LINE))
    out.append(circle(x + w / 2, cy, 16, accent))
    for fx in (x + w * 0.27, x + w * 0.73):
        for fy in (y + h * 0.17, y + h * 0.83):
            out.append(circle(fx, fy, 90, "none", ' stroke="%s" stroke-width="5"' % mix(PROXY, WHITE, 0.45)))
            out.append(circle(fx, fy, 12, mix(PROXY, WHITE, 0.2)))
    for gy in (y + 70, y + h - 70):
        out.append(line(x + 40, gy, x + w - 40, gy, mix(PROXY, WHITE, 0.35), 5))
        out.append(rect(x + w / 2 - 60, gy - 12 if gy < cy else gy - 12, 120, 24, mix(OWNER, WHITE, 0.55), 12))
    return out


def arena(n, colour):
    # As tall as the taller screen shape, the rink in the middle: the stands fill what a
    # 1080 x 2340 screen shows beyond the reference canvas.
    h, off = 2340, 210
    accent = colour
    body = [rect(0, 0, 1080, h, NAVY)]
    body += [rect(0, 0, 1080, 330 + off, mix(NAVY, colour, 0.25)), rect(0, 1590 + off, 1080, 330 + off, mix(NAVY, colour, 0.25))]
    body += crowd(0, 12, 1080, colour, n)
    body += crowd(1600 + off, 12, 1080, colour, n + 3)
    body += rink(60, 300 + off, 960, 1320, accent)
    # The club's colour on the boards' advertising band.
    body += [rect(46, 286 + off, 988, 14, accent), rect(46, 1620 + off, 988, 14, accent)]
    return svg(1080, h, body)


def arena_band(n, colour, top):
    body = [rect(0, 0, 1080, 600, mix(NAVY, colour, 0.2))]
    # The stands run from the band's outer edge to the boards.
    body += crowd(0 if top else 60, 12, 1080, colour, n + (0 if top else 5))
    band_y = 540 if top else 20
    body += [rect(0, band_y, 1080, 40, colour)]
    for i in range(9):
        body.append(rect(30 + i * 118, band_y + 10, 80, 20, mix(colour, WHITE, 0.55), 10))
    return svg(1080, 600, body)


# ---------------------------------------------------------------- presentation, loading, panels

CARD_WIDTH = 720


def card(colour):
    w = CARD_WIDTH
    body = [rect(0, 0, w, 420, NAVY_LIGHT, 36),
            rect(8, 8, w - 16, 404, "none", 30, ' stroke="%s" stroke-width="8"' % colour),
            '<path d="M 0 300 L %d 180 L %d 384 Q %d 420 %d 420 L 36 420 Q 0 420 0 384 Z" fill="%s"/>' % (w, w, w, w - 36, colour),
            '<path d="M 0 330 L %d 210 L %d 236 L 0 356 Z" fill="%s"/>' % (w, w, mix(colour, WHITE, 0.5)),
            circle(140, 210, 130, mix(NAVY, colour, 0.3)),
            circle(140, 210, 118, "none", ' stroke="%s" stroke-width="6"' % ICE)]
    return svg(w, 420, body)


def loading_background():
    # Taller than the reference, so that it fills both screen shapes.
    h = 2340
    cy = h / 2
    body = [rect(0, 0, 1080, h, NAVY)]
    for i in range(12):
        body.append(rect(0, i * h / 12, 1080, h / 24, mix(NAVY, STEEL, 0.18)))
    body += [circle(540, cy + 30, 330, "none", ' stroke="%s" stroke-width="14"' % mix(NAVY, OWNER, 0.45)),
             circle(540, cy + 30, 28, mix(NAVY, PROXY, 0.6)),
             rect(0, cy + 24, 1080, 12, mix(NAVY, PROXY, 0.45)),
             rect(0, cy - 480, 1080, 16, mix(NAVY, OWNER, 0.35)),
             rect(0, cy + 530, 1080, 16, mix(NAVY, OWNER, 0.35))]
    # A puck in the middle of the circle.
    body += ['<ellipse cx="540" cy="%g" rx="120" ry="46" fill="%s"/>' % (cy + 330, "#050b14"),
             rect(420, cy + 280, 240, 50, "#050b14"),
             '<ellipse cx="540" cy="%g" rx="120" ry="46" fill="%s"/>' % (cy + 280, "#1d2733"),
             '<ellipse cx="540" cy="%g" rx="86" ry="30" fill="none" stroke="%s" stroke-width="4"/>' % (cy + 280, STEEL)]
    return svg(1080, h, body)


def loading_cancel():
    # White label on it; the button tints nothing.
    return svg(480, 120, [rect(0, 0, 480, 120, mix(NAVY, PROXY, 0.75), 60),
                          rect(6, 6, 468, 108, "none", 54, ' stroke="%s" stroke-width="6"' % mix(PROXY, WHITE, 0.45))])


def goalie_panel():
    body = [rect(0, 0, 900, 420, NAVY_LIGHT, 40),
            rect(8, 8, 884, 404, "none", 34, ' stroke="%s" stroke-width="6"' % OWNER),
            rect(0, 0, 900, 120, mix(NAVY_LIGHT, OWNER, 0.35), 40),
            rect(0, 80, 900, 40, mix(NAVY_LIGHT, OWNER, 0.35))]
    return svg(900, 420, body)


def goalie_button():
    body = [rect(0, 0, 360, 130, OWNER, 65), rect(0, 70, 360, 60, mix(OWNER, NAVY, 0.2), 0),
            rect(0, 0, 360, 130, "none", 65, ' stroke="%s" stroke-width="6"' % WHITE)]
    return svg(360, 130, ['<clipPath id="b"><rect width="360" height="130" rx="65"/></clipPath>',
                          '<g clip-path="url(#b)">'] + body[:2] + ['</g>', body[2]])


def countdown_frame():
    return svg(260, 60, [rect(0, 0, 260, 60, NAVY, 30), rect(4, 4, 252, 52, "none", 26, ' stroke="%s" stroke-width="4"' % ICE_LINE)])


def countdown_bar():
    # White, tinted by the widget (white, then red).
    return svg(240, 40, [rect(0, 0, 240, 40, WHITE, 20)])


# ---------------------------------------------------------------- team logos

def logo_names():
    """The names of the logo values 0 to 54, as the game writes them."""
    special = {0: "blank", 19: "partner19", 34: "conference34", 35: "conference35", 36: "partner36",
               37: "partner37", 38: "partner38", 49: "goldtrophy", 50: "silvertrophy", 51: "bronzetrophy"}
    names = []
    for v in range(55):
        if v in special:
            names.append(special[v])
        elif 45 <= v <= 48 or v in (52, 53):
            names.append("event%02d" % v)
        else:
            names.append("club%02d" % v)
    return names


def star(cx, cy, outer, inner, fill):
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.pi * (i / 5 - 0.5)
        points.append("%.1f,%.1f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return '<polygon points="%s" fill="%s"/>' % (" ".join(points), fill)


def badge(ground, ring, motif):
    """A round badge that fills the card's logo circle: ground, ring, then the motif (drawn inside
    the ring, as the renderer clips nothing)."""
    return svg(200, 200, [circle(100, 100, 96, ground), circle(100, 100, 86, "none", ' stroke="%s" stroke-width="8"' % ring)]
               + motif)


def club_motif(kind, a, b):
    """One of six flat club emblems in the club's colours a (ground) and b (figure)."""
    if kind == 0:  # a diagonal sash
        return ['<path d="M 50 128 L 128 50 L 150 72 L 72 150 Z" fill="%s"/>' % b]
    if kind == 1:  # a chevron
        return ['<path d="M 40 120 L 100 70 L 160 120" fill="none" stroke="%s" stroke-width="26" stroke-linejoin="round"/>' % b]
    if kind == 2:  # two crossed sticks
        return [line(55, 50, 140, 150, b, 14), line(145, 50, 60, 150, b, 14),
                rect(118, 142, 34, 14, b, 6), rect(48, 142, 34, 14, b, 6)]
    if kind == 3:  # a star
        return [star(100, 104, 58, 24, b)]
    if kind == 4:  # a puck seen from the side
        return ['<ellipse cx="100" cy="122" rx="54" ry="20" fill="%s"/>' % mix(b, NAVY, 0.35),
                rect(46, 92, 108, 30, mix(b, NAVY, 0.35)),
                '<ellipse cx="100" cy="92" rx="54" ry="20" fill="%s"/>' % b]
    return [rect(22, 82, 156, 36, b), circle(100, 100, 30, b), circle(100, 100, 16, a)]  # a band and a face-off dot


def trophy(metal):
    light = mix(metal, WHITE, 0.45)
    return badge(NAVY_LIGHT, metal, [
        '<path d="M 62 52 L 138 52 L 132 102 Q 100 126 68 102 Z" fill="%s"/>' % metal,
        '<path d="M 62 60 Q 36 62 46 86 Q 54 98 70 98" fill="none" stroke="%s" stroke-width="8"/>' % metal,
        '<path d="M 138 60 Q 164 62 154 86 Q 146 98 130 98" fill="none" stroke="%s" stroke-width="8"/>' % metal,
        rect(92, 112, 16, 26, metal), rect(70, 136, 60, 16, metal, 4), rect(78, 60, 10, 34, light, 5)])


def logo(value, name, clubs):
    if name == "blank":
        return svg(200, 200, [circle(100, 100, 96, ICE_SHADE),
                              circle(100, 100, 84, "none", ' stroke="%s" stroke-width="6" stroke-dasharray="14 10"' % ICE_LINE)])
    if name.startswith("club"):
        a, b = clubs[value % len(clubs)]
        return badge(a, b, club_motif(value % 6, a, b))
    if name.startswith("partner"):
        return badge(ICE, STEEL, ['<path d="M 100 40 L 160 100 L 100 160 L 40 100 Z" fill="%s"/>' % OWNER,
                                  '<path d="M 100 68 L 132 100 L 100 132 L 68 100 Z" fill="%s"/>' % ICE])
    if name.startswith("conference"):
        return badge(NAVY, GOLD, [star(100, 104, 60, 26, GOLD)])
    if name.startswith("event"):
        arms = []
        for i in range(3):
            a = math.pi * i / 3
            dx, dy = 62 * math.cos(a), 62 * math.sin(a)
            arms.append(line(round(100 - dx, 1), round(100 - dy, 1), round(100 + dx, 1), round(100 + dy, 1), ICE, 10))
        return badge(mix(NAVY, OWNER, 0.35 + 0.1 * (value % 3)), ICE, arms + [circle(100, 100, 16, OWNER)])
    metal = {"goldtrophy": GOLD, "silvertrophy": "#c9d3dc", "bronzetrophy": "#c8804a"}[name]
    return trophy(metal)

# ---------------------------------------------------------------- board, chooser, tutorial hand

def board_picture():
    w, h = 1000, 1640
    body = [rect(0, 0, w, h, mix(ICE, ICE_SHADE, 0.4), 120),
            rect(10, 10, w - 20, h - 20, "none", 112, ' stroke="%s" stroke-width="10"' % STEEL),
            rect(0, h / 2 - 5, w, 10, mix(PROXY, WHITE, 0.35)),
            circle(w / 2, h / 2, 120, "none", ' stroke="%s" stroke-width="6"' % ICE_LINE),
            rect(0, h * 0.36 - 7, w, 14, mix(OWNER, WHITE, 0.45)),
            rect(0, h * 0.64 - 7, w, 14, mix(OWNER, WHITE, 0.45))]
    for gy, colour in ((h - 90, OWNER), (90, PROXY)):
        body.append('<path d="M %g %g A 110 110 0 0 %d %g %g Z" fill="%s" opacity="0.35"/>'
                    % (w / 2 - 110, gy, 1 if gy > h / 2 else 0, w / 2 + 110, gy, mix(colour, WHITE, 0.4)))
        body.append(line(60, gy, w - 60, gy, mix(PROXY, WHITE, 0.4), 5))
    return svg(w, h, body)


def ring():
    # White, tinted by the slot with its side's colour.
    return svg(210, 210, [circle(105, 105, 92, "none", ' stroke="%s" stroke-width="14"' % WHITE),
                          circle(105, 105, 78, WHITE, ' opacity="0.18"')])


def puck():
    return svg(72, 72, ['<ellipse cx="36" cy="42" rx="32" ry="18" fill="#050b14"/>',
                        rect(4, 26, 64, 16, "#050b14"),
                        '<ellipse cx="36" cy="26" rx="32" ry="18" fill="#1d2733"/>',
                        '<ellipse cx="36" cy="26" rx="22" ry="11" fill="none" stroke="%s" stroke-width="3"/>' % STEEL])


def arrow_shaft(colour):
    # A rounded bar; its ends are the sliced borders.
    return svg(56, 120, [rect(8, 0, 40, 120, colour, 20), rect(20, 10, 16, 100, WHITE, 8, ' opacity="0.35"')])


def arrow_head():
    return svg(110, 90, ['<path d="M 55 0 L 110 90 L 55 66 L 0 90 Z" fill="%s"/>' % WHITE])


def stop_marker():
    return svg(90, 90, [circle(45, 45, 42, PROXY), circle(45, 45, 34, "none", ' stroke="%s" stroke-width="6"' % WHITE),
                        rect(22, 38, 46, 14, WHITE, 4)])


def bench_icon():
    return svg(170, 170, [circle(85, 85, 80, NAVY_LIGHT), circle(85, 85, 72, "none", ' stroke="%s" stroke-width="6"' % OWNER),
                          rect(35, 92, 100, 16, ICE, 6), rect(45, 108, 12, 30, ICE), rect(113, 108, 12, 30, ICE),
                          '<path d="M 60 70 L 85 45 L 110 70 Z" fill="%s"/>' % OWNER])


def stat_panel():
    # White, tinted by the slot with its side's dark colour.
    return svg(190, 64, [rect(0, 0, 190, 64, WHITE, 32), rect(128, 6, 56, 52, "#000000", 26, ' opacity="0.25"')])


def spark():
    return svg(26, 26, [circle(13, 13, 12, WHITE, ' opacity="0.5"'), circle(13, 13, 6, WHITE)])


def favourite():
    pts = []
    import math
    for i in range(10):
        r = 20 if i % 2 == 0 else 9
        a = math.pi / 2 + i * math.pi / 5
        pts.append("%.1f,%.1f" % (22 + r * math.cos(a), 23 - r * math.sin(a)))
    return svg(44, 44, ['<polygon points="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (" ".join(pts), GOLD, NAVY)])


def chooser_background():
    return svg(1080, 384, [rect(0, 0, 1080, 384, NAVY), rect(0, 0, 1080, 52, NAVY_LIGHT), rect(0, 50, 1080, 4, OWNER)])


def chooser_ice():
    return svg(1080, 384, [rect(0, 60, 1080, 324, ICE_SHADE, 0, ' opacity="0.10"')])


def hand(touching):
    finger = '<path d="M 44 190 L 44 40 Q 56 18 68 40 L 68 110 L 140 120 Q 156 124 152 146 L 140 200 Z" fill="%s" stroke="%s" stroke-width="6"/>'
    body = [finger % (ICE, NAVY)]
    if touching:
        body.insert(0, circle(56, 30, 26, OWNER, ' opacity="0.55"'))
    return svg(160, 200, body)


def board_art():
    out = {"Board/board.svg": board_picture(), "Board/ring.svg": ring(), "Board/puck.svg": puck(),
           "Board/arrowAim.svg": arrow_shaft(WHITE), "Board/arrowSync.svg": arrow_shaft(WHITE),
           "Board/arrowConfirmed.svg": arrow_shaft(WHITE), "Board/arrowHead.svg": arrow_head(),
           "Board/stop.svg": stop_marker(), "Board/bench.svg": bench_icon(), "Board/statPanel.svg": stat_panel(),
           "Board/spark.svg": spark(), "Board/favorite.svg": favourite(),
           "Chooser/background.svg": chooser_background(), "Chooser/ice.svg": chooser_ice(),
           # The name's underline on a mini card, tinted by the chooser.
           "Chooser/nameBand.svg": svg(190, 46, [rect(20, 40, 150, 4, WHITE, 2)]),
           "Tutorial/handTouch.svg": hand(True), "Tutorial/handNoTouch.svg": hand(False)}
    for name in ("arrowAim", "arrowSync", "arrowConfirmed"):
        out["Board/%s.sprite.json" % name] = '{"border": [0, 24, 0, 24]}\n'
    return out


# ---------------------------------------------------------------- figures, logos, mini cards

# Seven segments of a digit in a 20 x 34 box: a top, b top-right, c bottom-right, d bottom,
# e bottom-left, f top-left, g middle.
SEGMENTS = {"a": (3, 0, 14, 4), "b": (16, 2, 4, 14), "c": (16, 18, 4, 14), "d": (3, 30, 14, 4),
            "e": (0, 18, 4, 14), "f": (0, 2, 4, 14), "g": (3, 15, 14, 4)}
DIGITS = {"0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg", "6": "acdefg",
          "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def number(text, cx, cy, scale, colour):
    """The digits of text centred at (cx, cy), drawn as segments (the renderer draws no SVG text)."""
    out = []
    width = 26 * scale
    x0 = cx - width * len(text) / 2 + 3 * scale
    for i, ch in enumerate(text):
        for seg in DIGITS.get(ch, ""):
            x, y, w, h = SEGMENTS[seg]
            out.append(rect(x0 + i * width + x * scale, cy - 17 * scale + y * scale, w * scale, h * scale, colour, scale))
    return out


def club_colours(colours, code):
    main = colours.get(code) or colours.get(code.rstrip("0123456789")) or {"r": 105, "g": 19, "b": 20}
    c = hex_colour(main)
    return c, mix(c, WHITE, 0.55) if sum(int(c[i:i + 2], 16) for i in (1, 3, 5)) < 420 else mix(c, NAVY, 0.6)


def figure_back(fig, colours):
    c, trim = club_colours(colours, fig["logo"])
    body = [circle(100, 46, 30, mix(trim, NAVY, 0.3)),
            '<path d="M 38 190 L 44 96 Q 50 76 100 74 Q 150 76 156 96 L 162 190 Z" fill="%s"/>' % c,
            rect(44, 96, 112, 10, trim)]
    body += number(str(fig["number"]), 100, 140, 1.5, trim)
    return svg(200, 200, body)


def figure_front(fig, colours, frame):
    c, trim = club_colours(colours, fig["logo"])
    body = [rect(0, 0, 200, 200, mix(c, NAVY, 0.7), 24)] if frame else []
    body += [circle(100, 48, 30, mix(ICE, GOLD, 0.25)),
             '<path d="M 38 190 L 44 98 Q 50 78 100 78 Q 150 78 156 98 L 162 190 Z" fill="%s"/>' % c,
             '<path d="M 80 80 L 100 104 L 120 80 Z" fill="%s"/>' % trim]
    body += number(str(fig["number"]), 100, 146, 1.1, trim)
    return svg(200, 200, body)


def figure_art(data, colours):
    with open(os.path.join(data, "Figures.json"), encoding="utf-8") as f:
        figures = json.load(f)["figures"]
    out = {}
    for fig in figures:
        i = fig["id"]
        out["FigureTextures/back/%d.svg" % i] = figure_back(fig, colours)
        out["FigureTextures/front/%d.svg" % i] = figure_front(fig, colours, False)
        out["FigureTextures/front_outgame/%d.svg" % i] = figure_front(fig, colours, True)
    return out, figures


def shield(colour, trim, mark):
    body = ['<path d="M 60 4 L 112 20 L 106 80 Q 96 112 60 124 Q 24 112 14 80 L 8 20 Z" fill="%s" stroke="%s" stroke-width="6"/>'
            % (colour, trim),
            '<path d="M 60 22 L 94 32 L 90 76 Q 82 98 60 106 Z" fill="%s" opacity="0.45"/>' % trim]
    body += number(mark, 60, 64, 1.1, trim)
    return svg(120, 128, body)


def team_logos(colours, clubs):
    out = {}
    codes = sorted(set(colours) | set(c["team"] for c in clubs))
    for n, name in enumerate(logo_names()):
        out["iconTeamLogoBlack/%s.svg" % name] = shield("#111111", "#f4f4f4", "%d" % n)
    for n, code in enumerate(codes):
        c, trim = club_colours(colours, code)
        out["iconTeamLogo/%s.svg" % code] = shield(c, trim, "%d" % (n + 1))
        out["iconTeamLogoBlack/%s.svg" % code] = shield("#111111", "#f4f4f4", "%d" % (n + 1))
    return out


# The fourth quality's pictures are named "EDITION".
QUALITIES = ["COMMON", "UNCOMMON", "RARE", "EDITION"]
QUALITY_TINTS = {"COMMON": "#d9dee4", "UNCOMMON": "#aab4bf", "RARE": "#d9b56a", "EDITION": "#8c5bd6"}


def mini_card(quality, accent):
    base = QUALITY_TINTS[quality]
    return svg(200, 290, [rect(0, 0, 200, 290, base, 18), rect(8, 44, 184, 192, WHITE, 12, ' opacity="0.55"'),
                          rect(0, 0, 200, 40, accent, 18), rect(0, 22, 200, 18, accent),
                          rect(4, 4, 192, 282, "none", 15, ' stroke="%s" stroke-width="4"' % mix(base, NAVY, 0.4))])


def mini_cards(figures):
    seasons = sorted(set(f["season"] for f in figures if f["season"] >= 0))
    editions = sorted(set(f["edition"] for f in figures if f["edition"]))
    out = {}
    for q in QUALITIES:
        for s in seasons:
            out["Locker/MiniCards/%s_s%d.svg" % (q, s)] = mini_card(q, mix(STEEL, OWNER, s / 5.0))
        for e in editions:
            out["Locker/MiniCards/%s_%s.svg" % (q, e)] = mini_card(q, mix(GOLD, NAVY, 0.3))
        out["Locker/MiniCards/%s_exclusive.svg" % q] = mini_card(q, PROXY)
    return out


# ---------------------------------------------------------------- dice

ORANGE = "#f28c28"
FLAME = "#ffd166"


def die_ground(ground, edge):
    return rect(6, 6, 116, 116, ground, 24, ' stroke="%s" stroke-width="5"' % edge)


def die_puck(cy):
    """A puck seen from the side, its top face at cy."""
    return ['<ellipse cx="64" cy="%g" rx="34" ry="13" fill="%s"/>' % (cy + 14, NAVY),
            rect(30, cy, 68, 14, NAVY),
            '<ellipse cx="64" cy="%g" rx="34" ry="13" fill="%s"/>' % (cy, NAVY_LIGHT),
            '<ellipse cx="64" cy="%g" rx="22" ry="7" fill="none" stroke="%s" stroke-width="2"/>' % (cy, STEEL)]


def die_faces():
    winning = svg(128, 128, [die_ground(ICE, ICE_LINE)] + die_puck(56))
    losing = svg(128, 128, [die_ground(ICE, ICE_LINE),
                            '<path d="M42 42 L86 86 M86 42 L42 86" stroke="%s" stroke-width="14" stroke-linecap="round"/>'
                            % PROXY])
    flames = ['<path d="M34 70 C30 48 46 40 44 22 C58 32 60 42 64 52 C68 38 78 32 80 20 C92 36 98 52 94 70 Z" fill="%s"/>'
              % ORANGE,
              '<path d="M46 70 C46 56 54 52 56 42 C62 50 66 56 70 64 C74 56 78 52 80 46 C86 56 86 62 84 70 Z" fill="%s"/>'
              % FLAME]
    extra = svg(128, 128, [die_ground(mix(ICE, FLAME, 0.3), ORANGE)] + flames + die_puck(72))
    return {"WINNING": winning, "LOSING": losing, "WINNINGEXTRA": extra}


def die_outline():
    # White ring, tinted by the view: black at rest, flashing while the die may be clicked.
    return svg(144, 144, [rect(4, 4, 136, 136, "none", 30, ' stroke="%s" stroke-width="8"' % WHITE)])


def die_fade():
    # Laid over a die that no longer counts.
    return svg(128, 128, [rect(6, 6, 116, 116, NAVY, 24, ' fill-opacity="0.62"'),
                          line(34, 94, 94, 34, ICE_SHADE, 6)])


def dice_art():
    out = {"DiceTextures/%s.svg" % name: text for name, text in die_faces().items()}
    out["DiceTextures/outline.svg"] = die_outline()
    out["DiceTextures/fade.svg"] = die_fade()
    return out


# ---------------------------------------------------------------- head-up display

BANNER_METALS = {"bronze": ("#c8804a", "#7a4622"), "silver": ("#dfe6ec", "#7d8b98"), "gold": (GOLD, "#a8771c")}


def gradient(name, stops, vertical=True):
    axis = 'x1="0" y1="0" x2="0" y2="1"' if vertical else 'x1="0" y1="0" x2="1" y2="0"'
    return ('<defs><linearGradient id="%s" %s>' % (name, axis)
            + "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % s for s in stops)
            + "</linearGradient></defs>")


def hud_side(colour, top):
    # The side to act glows from its screen edge inwards.
    stops = [(0, colour, 0.85), (1, colour, 0)] if top else [(0, colour, 0), (1, colour, 0.85)]
    return svg(1080, 170, [gradient("g", stops), rect(0, 0, 1080, 170, "url(#g)")])


def hud_plate(w, h, accent):
    return svg(w, h, [rect(0, 0, w, h, NAVY, h / 2, ' fill-opacity="0.88"'),
                      rect(4, 4, w - 8, h - 8, "none", h / 2 - 4, ' stroke="%s" stroke-width="5"' % accent)])


def hud_clock():
    body = [rect(0, 0, 240, 84, NAVY, 42, ' fill-opacity="0.9"'),
            rect(4, 4, 232, 76, "none", 38, ' stroke="%s" stroke-width="4"' % ICE_LINE),
            circle(40, 42, 22, "none", ' stroke="%s" stroke-width="5"' % ICE),
            line(40, 42, 40, 28, ICE, 5), line(40, 42, 50, 48, ICE, 5)]
    return svg(240, 84, body)


def hud_bubble(colour, top):
    # A speech bubble whose tail points to its side's strip.
    tail = "M60 18 L90 0 L110 18 Z" if top else "M60 132 L90 150 L110 132 Z"
    return svg(380, 150, [rect(0, 18, 380, 114, WHITE, 40, ' stroke="%s" stroke-width="6"' % colour),
                          '<path d="%s" fill="%s"/>' % (tail, colour)])


def smiley(cx, cy, r, ground):
    return [circle(cx, cy, r, ground), circle(cx - r * 0.35, cy - r * 0.2, r * 0.12, NAVY),
            circle(cx + r * 0.35, cy - r * 0.2, r * 0.12, NAVY),
            '<path d="M%g %g Q%g %g %g %g" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round"/>'
            % (cx - r * 0.5, cy + r * 0.25, cx, cy + r * 0.8, cx + r * 0.5, cy + r * 0.25, NAVY, r * 0.12)]


def hud_emoticon_button():
    return svg(110, 110, [circle(55, 55, 53, OWNER)] + smiley(55, 55, 40, GOLD))


def hud_goal_light():
    # A red glow spreading from the goal's end of the screen (the bottom edge of the picture).
    return svg(1080, 360, [gradient("g", [(0, PROXY, 0), (0.55, PROXY, 0.25), (1, "#ff2a2a", 0.75)]),
                           rect(0, 0, 1080, 360, "url(#g)"),
                           '<ellipse cx="540" cy="360" rx="300" ry="90" fill="%s" fill-opacity="0.8"/>' % "#ffd0d0"])


def hud_set_off():
    # Streamers over the whole screen at the final horn, placed by a fixed rule.
    body = []
    colours = [OWNER, PROXY, GOLD, WHITE]
    for i in range(90):
        x = (i * 97) % 1080
        y = (i * 211) % 1920
        a = (i * 37) % 180
        body.append('<rect x="%d" y="%d" width="16" height="40" rx="4" fill="%s" transform="rotate(%d %d %d)"/>'
                    % (x, y, colours[i % 4], a, x + 8, y + 20))
    return svg(1080, 1920, body)


def banner(metal, wide):
    light, dark = BANNER_METALS[metal]
    w, h = (720, 420) if wide else (420, 110)
    r = 36 if wide else h / 2
    return svg(w, h, [gradient("g", [(0, light, 1), (1, dark, 1)]), rect(0, 0, w, h, "url(#g)", r),
                      rect(6, 6, w - 12, h - 12, "none", r - 6, ' stroke="%s" stroke-width="6"' % WHITE),
                      rect(18, 18, w - 36, h - 36, NAVY, r - 18, ' fill-opacity="0.55"')])


def hud_art():
    out = {"HUD/sideOwner.svg": hud_side(OWNER, False), "HUD/sideProxy.svg": hud_side(PROXY, True),
           "HUD/bannerBase.svg": hud_plate(420, 110, STEEL), "HUD/pointsOwner.svg": hud_plate(200, 76, OWNER),
           "HUD/pointsProxy.svg": hud_plate(200, 76, PROXY), "HUD/scorePanel.svg": hud_plate(300, 110, ICE_LINE),
           "HUD/clock.svg": hud_clock(), "HUD/bubbleOwner.svg": hud_bubble(OWNER, False),
           "HUD/bubbleProxy.svg": hud_bubble(PROXY, True),
           "HUD/emoticon.svg": svg(96, 96, smiley(48, 48, 44, GOLD)),
           "HUD/emoticonButton.svg": hud_emoticon_button(), "HUD/goalLight.svg": hud_goal_light(),
           "HUD/setOff.svg": hud_set_off()}
    for metal in BANNER_METALS:
        for suffix, wide in (("Owner", True), ("Proxy", True), ("OwnerInGame", False), ("ProxyInGame", False)):
            out["banners/%s%s.svg" % (metal, suffix)] = banner(metal, wide)
    return out


# ---------------------------------------------------------------- emoticons

def face(ground, eyes, mouth, extra=()):
    """A round face of 160 units: the ground colour, two eye shapes and a mouth path."""
    ink = NAVY
    body = [circle(80, 80, 74, ground, ' stroke="%s" stroke-width="6"' % mix(ground, NAVY, 0.35))]
    for cx in (52, 108):
        if eyes == "dot":
            body.append(circle(cx, 66, 10, ink))
        elif eyes == "arc":
            body.append('<path d="M%g 70 Q%g 52 %g 70" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"/>'
                        % (cx - 14, cx, cx + 14, ink))
        elif eyes == "wide":
            body += [circle(cx, 64, 17, WHITE, ' stroke="%s" stroke-width="5"' % ink), circle(cx, 66, 8, ink)]
        elif eyes == "frown":
            # Brows slanting down to the nose.
            inner, outer = (cx + 14, cx - 16) if cx < 80 else (cx - 14, cx + 16)
            body += [line(outer, 46, inner, 58, ink, 7), circle(cx, 70, 8, ink)]
        elif eyes == "shades":
            body.append(rect(cx - 26, 54, 52, 28, ink, 10))
    body.append('<path d="%s" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>'
                % (mouth, ink))
    return svg(160, 160, body + list(extra))


def emoticon_thumb():
    hand = mix(GOLD, WHITE, 0.2)
    return svg(160, 160, [circle(80, 80, 74, OWNER),
                          rect(40, 74, 30, 56, WHITE, 8, ' stroke="%s" stroke-width="5"' % NAVY),
                          '<path d="M70 76 L88 34 Q98 26 102 40 L96 70 H122 Q134 72 130 86 L122 124 Q118 132 108 132 H70 Z"'
                          ' fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (hand, NAVY)])


def emoticon_heart():
    return svg(160, 160, [circle(80, 80, 74, mix(PROXY, WHITE, 0.75)),
                          '<path d="M80 130 C20 90 28 40 60 40 C72 40 78 48 80 56 C82 48 88 40 100 40 C132 40 140 90 80 130 Z"'
                          ' fill="%s" stroke="%s" stroke-width="5"/>' % (PROXY, NAVY)])


def emoticon_art():
    out = {
        "Emoticons/1.svg": face(GOLD, "dot", "M44 98 Q80 132 116 98"),
        "Emoticons/2.svg": face(GOLD, "arc", "M40 92 Q80 140 120 92 Z"),
        "Emoticons/3.svg": face(GOLD, "wide", "M68 110 Q80 96 92 110 Q80 126 68 110 Z"),
        "Emoticons/4.svg": face(mix(GOLD, ICE_LINE, 0.4), "dot", "M48 116 Q80 90 112 116",
                                [circle(112, 92, 8, OWNER)]),
        "Emoticons/5.svg": face(mix(PROXY, GOLD, 0.35), "frown", "M50 116 Q80 96 110 116"),
        "Emoticons/6.svg": face(GOLD, "shades", "M52 104 Q80 122 112 100"),
        "Emoticons/7.svg": emoticon_thumb(),
        "Emoticons/8.svg": emoticon_heart(),
        # The picker: a navy card with an ice rim, light cells for the pictures and pills for the texts.
        "Emoticons/picker.svg": svg(1000, 620, [rect(0, 0, 1000, 620, NAVY, 44, ' fill-opacity="0.94"'),
                                                rect(6, 6, 988, 608, "none", 40, ' stroke="%s" stroke-width="6"' % ICE_LINE)]),
        "Emoticons/pickerCell.svg": svg(170, 170, [rect(0, 0, 170, 170, NAVY_LIGHT, 30),
                                                   rect(4, 4, 162, 162, "none", 26, ' stroke="%s" stroke-width="4"' % STEEL)]),
        "Emoticons/pickerText.svg": svg(300, 96, [rect(0, 0, 300, 96, ICE, 48),
                                                  rect(4, 4, 292, 88, "none", 44, ' stroke="%s" stroke-width="4"' % OWNER)]),
        # The notice that an emoticon was sent too soon.
        "Messages/notice.svg": svg(900, 150, [rect(0, 0, 900, 150, NAVY, 75, ' fill-opacity="0.92"'),
                                              rect(5, 5, 890, 140, "none", 70, ' stroke="%s" stroke-width="6"' % GOLD)]),
    }
    return out


# ---------------------------------------------------------------- leave-match window

def leave_quit_button():
    # A door with an arrow leaving it, on the opponent's strip colours.
    return svg(110, 110, [circle(55, 55, 53, NAVY, ' stroke="%s" stroke-width="5"' % ICE_LINE),
                          rect(28, 26, 34, 58, "none", 4, ' stroke="%s" stroke-width="6"' % ICE),
                          line(52, 55, 86, 55, PROXY, 8),
                          '<path d="M76 42 L90 55 L76 68" fill="none" stroke="%s" stroke-width="8" stroke-linecap="round"'
                          ' stroke-linejoin="round"/>' % PROXY])


def leave_art():
    return {"LeaveGame/quitButton.svg": leave_quit_button(),
            "LeaveGame/window.svg": svg(900, 620, [rect(0, 0, 900, 620, NAVY, 44),
                                                   rect(6, 6, 888, 608, "none", 40, ' stroke="%s" stroke-width="6"' % PROXY),
                                                   rect(40, 150, 820, 4, STEEL)]),
            "LeaveGame/buttonYes.svg": svg(340, 120, [rect(0, 0, 340, 120, PROXY, 60),
                                                      rect(5, 5, 330, 110, "none", 55, ' stroke="%s" stroke-width="4"' % WHITE)]),
            "LeaveGame/buttonNo.svg": svg(340, 120, [rect(0, 0, 340, 120, STEEL, 60),
                                                     rect(5, 5, 330, 110, "none", 55, ' stroke="%s" stroke-width="4"' % ICE_LINE)])}


# ---------------------------------------------------------------- tutorial overlay

def tutorial_art():
    # The message box: navy with a gold rim and a small whistle-shaped tab; the dice box in the
    # dice's white and blue; the position numbers as gold pucks.
    return {"Tutorial/messageBox.svg": svg(900, 400, [rect(0, 0, 900, 400, NAVY, 40, ' fill-opacity="0.95"'),
                                                      rect(6, 6, 888, 388, "none", 34, ' stroke="%s" stroke-width="6"' % GOLD),
                                                      rect(330, 318, 240, 4, STEEL)]),
            "Tutorial/diceBox.svg": svg(900, 300, [rect(0, 0, 900, 300, NAVY_LIGHT, 36, ' fill-opacity="0.95"'),
                                                   rect(6, 6, 888, 288, "none", 30, ' stroke="%s" stroke-width="6"' % OWNER)]
                                        + [rect(30 + 60 * i, 24, 40, 40, WHITE, 8, ' stroke="%s" stroke-width="3"' % NAVY)
                                           for i in range(3)]),
            "Tutorial/positionNumber.svg": svg(84, 84, [circle(42, 42, 40, GOLD, ' stroke="%s" stroke-width="5"' % NAVY),
                                                        circle(42, 42, 30, "none", ' stroke="%s" stroke-width="3"' % WHITE)])}


# ---------------------------------------------------------------- result panel

def ribbon(colour, rim):
    # A wide ribbon with notched ends.
    return svg(680, 150, ['<path d="M0 20 H680 L640 75 L680 130 H0 L40 75 Z" fill="%s"/>' % mix(colour, NAVY, 0.35),
                          rect(60, 10, 560, 130, colour, 24),
                          rect(68, 18, 544, 114, "none", 18, ' stroke="%s" stroke-width="5"' % rim)])


def cup_icon():
    return svg(90, 90, ['<path d="M22 12 H68 V34 Q68 58 45 60 Q22 58 22 34 Z" fill="%s" stroke="%s" stroke-width="4"/>' % (GOLD, NAVY),
                        '<path d="M22 20 H10 Q10 42 26 44 M68 20 H80 Q80 42 64 44" fill="none" stroke="%s" stroke-width="5"/>' % GOLD,
                        rect(40, 60, 10, 14, GOLD), rect(26, 72, 38, 10, GOLD, 3, ' stroke="%s" stroke-width="3"' % NAVY)])


def ticket_icon():
    return svg(90, 90, ['<path d="M8 24 H82 V38 Q74 45 82 52 V66 H8 V52 Q16 45 8 38 Z" fill="%s" stroke="%s" stroke-width="4"/>'
                        % (mix(OWNER, WHITE, 0.2), NAVY),
                        line(58, 26, 58, 64, NAVY, 3), circle(34, 45, 9, GOLD)])


def mvp_badge():
    points = []
    for i in range(10):
        r = 52 if i % 2 == 0 else 24
        a = math.pi / 2 + i * math.pi / 5
        points.append("%.1f,%.1f" % (55 + r * math.cos(a), 58 - r * math.sin(a)))
    return svg(110, 110, ['<polygon points="%s" fill="%s" stroke="%s" stroke-width="4"/>' % (" ".join(points), GOLD, NAVY)])


def endgame_art():
    return {"EndGame/card.svg": svg(1000, 1560, [rect(0, 0, 1000, 1560, NAVY, 50, ' fill-opacity="0.96"'),
                                                 rect(8, 8, 984, 1544, "none", 44, ' stroke="%s" stroke-width="6"' % ICE_LINE)]),
            "EndGame/ownerPanel.svg": ribbon(OWNER, WHITE), "EndGame/proxyPanel.svg": ribbon(PROXY, WHITE),
            "EndGame/tiePanel.svg": ribbon(STEEL, ICE_LINE),
            "EndGame/scoreOwner.svg": svg(220, 220, [rect(0, 0, 220, 220, OWNER, 40),
                                                     rect(8, 8, 204, 204, "none", 34, ' stroke="%s" stroke-width="6"' % WHITE)]),
            "EndGame/scoreProxy.svg": svg(220, 220, [rect(0, 0, 220, 220, PROXY, 40),
                                                     rect(8, 8, 204, 204, "none", 34, ' stroke="%s" stroke-width="6"' % WHITE)]),
            "EndGame/rewardPanel.svg": svg(900, 240, [rect(0, 0, 900, 240, NAVY_LIGHT, 36),
                                                      rect(5, 5, 890, 230, "none", 32, ' stroke="%s" stroke-width="4"' % GOLD)]),
            "EndGame/ticket.svg": ticket_icon(), "EndGame/cup.svg": cup_icon(), "EndGame/mvp.svg": mvp_badge(),
            "EndGame/mvpCard.svg": svg(230, 310, [rect(0, 0, 230, 310, ICE, 22),
                                                  rect(6, 6, 218, 298, "none", 18, ' stroke="%s" stroke-width="6"' % GOLD),
                                                  rect(6, 230, 218, 74, NAVY, 0)]),
            "EndGame/mvpOwner.svg": hud_plate(400, 80, OWNER), "EndGame/mvpProxy.svg": hud_plate(400, 80, PROXY),
            "EndGame/button.svg": svg(380, 120, [rect(0, 0, 380, 120, STEEL, 60),
                                                 rect(5, 5, 370, 110, "none", 55, ' stroke="%s" stroke-width="4"' % ICE_LINE)])}


# ---------------------------------------------------------------- match messages

def swap_skip_button():
    # A pill, lighter at the top, with a fast-forward mark at its left end; the label is drawn
    # over its middle.
    w, h = 300, 110
    body = [gradient("s", [(0, mix(NAVY_LIGHT, OWNER, 0.3), 1), (1, NAVY, 1)]),
            rect(0, 0, w, h, "url(#s)", h // 2),
            rect(3, 3, w - 6, h - 6, "none", h // 2 - 3, ' stroke="%s" stroke-width="6"' % OWNER),
            '<path d="M 28 37 L 48 55 L 28 73 Z M 48 37 L 68 55 L 48 73 Z" fill="%s"/>' % OWNER]
    return svg(w, h, body)


def swap_art():
    return {"SwapPanel/skip.svg": swap_skip_button()}


def message_box(w, h, edge):
    # White, tinted by the panel with the side's colour; a darker rim and a light top band.
    return svg(w, h, [rect(0, 0, w, h, WHITE, 40), rect(0, 0, w, h * 0.42, WHITE, 40, ' fill-opacity="0.6"'),
                      rect(6, 6, w - 12, h - 12, "none", 34, ' stroke="%s" stroke-width="10" stroke-opacity="0.55"' % edge)])


def message_banner():
    # The centred banner, upright as its layout makes it: a navy pennant with a gold rim and a
    # notched foot; tinted white by the panel.
    return svg(400, 800, ['<path d="M20 20 H380 V700 L200 780 L20 700 Z" fill="%s"/>' % NAVY,
                          '<path d="M40 40 H360 V686 L200 756 L40 686 Z" fill="none" stroke="%s" stroke-width="8"/>' % GOLD,
                          rect(40, 40, 320, 90, STEEL), circle(200, 85, 26, GOLD)])


def message_art():
    return {"Messages/localPlayer.svg": message_box(720, 400, NAVY), "Messages/proxyPlayer.svg": message_box(720, 400, NAVY),
            "Messages/withoutPlayer.svg": message_banner()}


# ---------------------------------------------------------------- the figure card

def card_background(accent, pattern):
    body = [rect(0, 0, 860, 1380, mix(NAVY_LIGHT, accent, 0.25), 48),
            rect(14, 14, 832, 1352, "none", 40, ' stroke="%s" stroke-width="10"' % accent),
            rect(40, 120, 780, 520, mix(ICE, accent, 0.15), 30)]
    for i in range(pattern):
        body.append(rect(0, 700 + i * 60, 860, 24, accent, 0, ' opacity="0.12"'))
    return svg(860, 1380, body)


def card_picture(accent, label_bars):
    body = [rect(0, 0, 480, 480, mix(ICE, accent, 0.3), 40), circle(240, 200, 120, accent)]
    for i in range(label_bars):
        body.append(rect(60, 360 + i * 34, 360, 20, NAVY, 10, ' opacity="0.6"'))
    return svg(480, 480, body)


def stats_line(colour):
    return svg(360, 44, [rect(0, 18, 360, 8, colour, 4)])


def card_puck(colour):
    return svg(34, 34, [circle(17, 17, 15, colour), circle(17, 13, 9, mix(colour, WHITE, 0.35))])


def card_art(figures):
    out = {}
    accents = {"none": STEEL, "season0": GOLD, "season2": OWNER, "season3": ICE_LINE, "season4": ICE_SHADE,
               "season5": mix(PROXY, GOLD, 0.5), "season7": mix(OWNER, NAVY, 0.4), "exclusive": PROXY}
    for edition in sorted(set(f["edition"] for f in figures if f["edition"])):
        accents[edition] = mix(GOLD, OWNER, 0.5)
    for n, (name, accent) in enumerate(sorted(accents.items())):
        out["Locker/%s.svg" % name] = card_background(accent, 1 + n % 4)
    for name, accent, bars in (("EXCLUSIVE_EDITION", PROXY, 2), ("SPECIAL_EDITION_en", GOLD, 2),
                               ("SPECIAL_EDITION_fr", GOLD, 3), ("NEXT_GENERATION", OWNER, 1), ("2016-2017", ICE_LINE, 2)):
        out["Locker/%s.svg" % name] = card_picture(accent, bars)
    for name, colour in (("stats_line_black", NAVY), ("stats_line_white", WHITE), ("stats_line_white_s0", mix(WHITE, GOLD, 0.3)),
                         ("stats_line_black_s3", "#3a3f44"), ("stats_line_white_s3", mix(WHITE, ICE_LINE, 0.4))):
        out["Locker/%s.svg" % name] = stats_line(colour)
    out["Locker/puckBase.svg"] = card_puck("#1d2733")
    out["Locker/puckHot.svg"] = card_puck("#f0642e")
    out["Locker/puckCold.svg"] = card_puck("#3d9be0")
    out["Locker/glow.svg"] = svg(900, 1420, [rect(0, 0, 900, 1420, WHITE, 60, ' opacity="0.35"')])
    # White, tinted by the card with the club's colour.
    out["Locker/skills.svg"] = svg(800, 420, [rect(0, 0, 800, 420, WHITE, 28, ' opacity="0.85"')])
    out["Locker/bonus.svg"] = svg(800, 150, [rect(0, 0, 800, 150, WHITE, 28, ' opacity="0.85"')])
    return out


# ---------------------------------------------------------------- shop

def shop_pack(ground, trim, figures, season):
    """A pack: a foil pouch in two tones, the figures it holds as silhouettes, the season as digits."""
    body = [rect(20, 20, 360, 460, ground, 36), rect(20, 20, 360, 90, trim, 36), rect(20, 80, 360, 30, trim),
            rect(20, 420, 360, 60, trim, 36), rect(20, 420, 360, 24, trim)]
    step = 300 / max(figures, 1)
    for i in range(figures):
        cx = 50 + step * (i + 0.5)
        size = 1.0 if figures == 1 else 0.7
        body += [circle(cx, 200, 40 * size, mix(trim, WHITE, 0.5)),
                 '<path d="M %g %g Q %g %g %g %g L %g %g L %g %g Q %g %g %g %g Z" fill="%s"/>'
                 % (cx - 70 * size, 380, cx - 70 * size, 260, cx, 255, cx, 255, cx + 70 * size, 380,
                    cx + 70 * size, 260, cx, 255, mix(trim, WHITE, 0.3))]
    if season:
        body += season_digit(season, 200, 65, 4.4, ground)
    return svg(400, 500, body)


# Pen strokes of the season digits in a 10 x 16 box, y down: a bold mark that reads at row size.
SEASON_STROKES = {"1": "M 3 4 L 6 1 L 6 15", "3": "M 1 1 H 9 L 5 7 Q 9 7 9 11 Q 9 15 5 15 H 1",
                  "5": "M 9 1 H 2 L 1.5 7 H 5 Q 9 7 9 11 Q 9 15 5 15 H 1",
                  "6": "M 8 1 Q 2 2 1 10 Q 1 15 5 15 Q 9 15 9 11 Q 9 7 5 7 Q 2 7 1 10", "7": "M 1 1 H 9 L 4 15"}


def season_digit(digit, cx, cy, scale, colour):
    """A season's digit centred at (cx, cy), drawn as one round-capped stroke."""
    return ['<path d="%s" transform="translate(%g %g) scale(%g)" fill="none" stroke="%s" stroke-width="2.4" '
            'stroke-linecap="round" stroke-linejoin="round"/>'
            % (SEASON_STROKES[digit], cx - 5 * scale, cy - 8 * scale, scale, colour)]


def shop_background(accent):
    return svg(480, 560, [rect(0, 0, 480, 560, mix(accent, NAVY, 0.55), 24),
                          rect(0, 360, 480, 200, mix(accent, NAVY, 0.35), 24)])


def shop_tickets(count):
    """Ticket stubs fanned out, more for a bigger pack."""
    body = []
    for i in range(count):
        x = 60 + i * 50
        y = 150 - i * 30
        body += [rect(x, y, 220, 120, GOLD, 14, ' transform="rotate(%d %g %g)"' % (-12 + i * 12, x + 110, y + 60)),
                 circle(x + 40, y + 60, 14, NAVY, ' transform="rotate(%d %g %g)"' % (-12 + i * 12, x + 110, y + 60))]
    return svg(400, 320, body)


def shop_art(data, colours):
    out = {}
    seasons = [("", ""), ("_S6", "6"), ("_S5", "5"), ("_D1", "1"), ("_S3", "3")]
    for suffix, season in seasons:
        out["Shop/shop_players_PremiumPack_Full%s.svg" % suffix] = shop_pack(GOLD, NAVY_LIGHT, 3, season)
        out["Shop/shop_players_StandardPack_Full%s.svg" % suffix] = shop_pack(OWNER, STEEL, 1, season)
    out["Shop/REGULAR_S7.svg"] = shop_pack(ICE_LINE, STEEL, 1, "7")
    out["Shop/shop_figure_bg_S3.svg"] = shop_background(OWNER)
    out["Shop/shop_figure_bg_S5.svg"] = shop_background(PROXY)
    out["Shop/ticketsSmall.svg"] = shop_tickets(1)
    out["Shop/ticketsMedium.svg"] = shop_tickets(2)
    out["Shop/ticketsLarge.svg"] = shop_tickets(3)
    out["Shop/FEATURED.svg"] = shop_pack(PROXY, NAVY, 1, "")
    out["Shop/shop_players_Legends_pack.svg"] = shop_pack(PROXY, GOLD, 1, "")
    out["Shop/Legends_pack_full.svg"] = svg(980, 420, [rect(0, 0, 980, 420, mix(PROXY, NAVY, 0.4), 30),
                                                       rect(0, 300, 980, 120, mix(GOLD, NAVY, 0.3), 30)]
                                         + [star(160 + 110 * i, 140, 40, 18, GOLD) for i in range(3)])
    out["Shop/shop_produit.svg"] = svg(400, 400, [rect(60, 120, 280, 220, ICE_SHADE, 20), rect(60, 120, 280, 60, ICE_LINE, 20),
                                                  rect(180, 120, 40, 220, STEEL)])
    # Shields of the team packs: each club of the team-logo table in its colours.
    with open(os.path.join(data, "teamLogos.json"), encoding="utf-8") as f:
        table = json.load(f)
    for n, name in enumerate(sorted(set(table.values()))):
        code = name[len("shield_"):] if name.startswith("shield_") else name
        c, trim = club_colours(colours, code)
        out["Shop/Shields/%s.svg" % name] = shield(c, trim, "%d" % (n + 1))
    return out


# ---------------------------------------------------------------- pack opening

def radial(name, stops):
    return ('<defs><radialGradient id="%s" cx="0.5" cy="0.5" r="0.5">' % name
            + "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>' % s for s in stops)
            + "</radialGradient></defs>")


def crimp(y, up, colour):
    """The crimped seal of a foil pack: a row of teeth along its top or bottom edge."""
    points = ["20,%g" % y]
    for i in range(20):
        x = 20 + i * 28
        points += ["%g,%g" % (x + 14, y - 22 if up else y + 22), "%g,%g" % (x + 28, y)]
    return '<polygon points="%s" fill="%s"/>' % (" ".join(points), colour)


def silhouette(cx, cy, size, colour):
    return [circle(cx, cy - 70 * size, 38 * size, colour),
            '<path d="M %g %g Q %g %g %g %g Q %g %g %g %g Z" fill="%s"/>'
            % (cx - 80 * size, cy + 60 * size, cx - 78 * size, cy - 30 * size, cx, cy - 26 * size,
               cx + 78 * size, cy - 30 * size, cx + 80 * size, cy + 60 * size, colour)]


def opening_pack(ground, trim, figures, season, stars=0):
    """A sealed foil pack seen whole: crimped seals, a sheen, the figures it holds in a round
    window, stars for a premium pack and the season as digits."""
    body = [gradient("foil", [(0, mix(ground, WHITE, 0.3), 1), (0.6, ground, 1), (1, mix(ground, NAVY, 0.15), 1)]),
            crimp(40, True, mix(ground, NAVY, 0.25)), crimp(720, False, mix(ground, NAVY, 0.25)),
            rect(20, 40, 560, 680, "url(#foil)", 18),
            rect(20, 40, 560, 110, trim), rect(20, 610, 560, 110, trim),
            '<path d="M 140 40 L 260 40 L 100 720 L 20 720 L 20 550 Z" fill="%s" opacity="0.18"/>' % WHITE,
            '<path d="M 330 40 L 380 40 L 220 720 L 170 720 Z" fill="%s" opacity="0.12"/>' % WHITE,
            circle(300, 370, 190, mix(trim, NAVY, 0.35)), circle(300, 370, 190, "none", ' stroke="%s" stroke-width="12"' % GOLD if stars else ' stroke="%s" stroke-width="12"' % ICE)]
    if figures == 1:
        body += silhouette(300, 400, 1.3, mix(ground, WHITE, 0.6))
    else:
        body += silhouette(205, 420, 0.8, mix(ground, WHITE, 0.45)) + silhouette(395, 420, 0.8, mix(ground, WHITE, 0.45))
        body += silhouette(300, 400, 1.0, mix(ground, WHITE, 0.7))
    for i in range(stars):
        body.append(star(300 + (i - (stars - 1) / 2) * 90, 95, 34, 15, GOLD))
    if season:
        body += [circle(300, 665, 44, ICE)] + number(season, 300, 665, 1.6, NAVY)
    return svg(600, 760, body)


def team_foil_bag():
    """The team pack's silver bag with a round plate for the club's shield and a band for its name."""
    body = [gradient("silver", [(0, "#f4f7fa", 1), (0.5, "#b9c3cf", 1), (1, "#7d8a99", 1)]),
            crimp(40, True, "#6f7b89"), crimp(720, False, "#6f7b89"),
            rect(20, 40, 560, 680, "url(#silver)", 18),
            '<path d="M 150 40 L 270 40 L 110 720 L 20 720 L 20 590 Z" fill="%s" opacity="0.3"/>' % WHITE,
            circle(300, 310, 175, NAVY_LIGHT), circle(300, 310, 175, "none", ' stroke="%s" stroke-width="10"' % ICE),
            rect(80, 540, 440, 80, ICE, 40)]
    return svg(600, 760, body)


def halo(cx, cy, radius, colour, rings, peak):
    """A soft round light: discs shrinking inwards, each faint, so the centre is brightest (the
    renderer draws no radial gradients)."""
    return [circle(cx, cy, radius * (1 - i / rings), colour, ' opacity="%.3f"' % (peak / rings)) for i in range(rings)]


def opening_effects():
    out = {}
    rays = []
    for i in range(12):
        a = math.pi * 2 * i / 12
        rays.append('<polygon points="%.1f,%.1f %.1f,%.1f %.1f,%.1f" fill="%s" opacity="0.22"/>'
                    % (256 + 30 * math.cos(a - 0.3), 256 + 30 * math.sin(a - 0.3), 256 + 250 * math.cos(a), 256 + 250 * math.sin(a),
                       256 + 30 * math.cos(a + 0.3), 256 + 30 * math.sin(a + 0.3), WHITE))
    out["PackOpening/glow.svg"] = svg(512, 512, rays + halo(256, 256, 230, WHITE, 12, 0.9))
    out["PackOpening/halo.svg"] = svg(512, 512, halo(256, 256, 250, WHITE, 14, 1.0))
    out["PackOpening/flash.svg"] = svg(512, 512, halo(256, 256, 256, GOLD, 8, 0.5) + halo(256, 256, 170, WHITE, 10, 1.2))
    out["PackOpening/spark.svg"] = svg(128, 128, halo(64, 64, 44, WHITE, 6, 0.7)
                                       + ['<polygon points="64,0 71,57 128,64 71,71 64,128 57,71 0,64 57,57" fill="%s"/>' % WHITE])
    # A thin ring, brightest on its middle line.
    ring = [circle(256, 256, 206 + i * 5, "none", ' stroke="%s" stroke-width="6" opacity="%.2f"' % (WHITE, 0.9 - abs(i - 4) * 0.2))
            for i in range(9)]
    out["PackOpening/expand.svg"] = svg(512, 512, ring)
    # A frame of light around the card: strokes fading outwards, the middle left clear.
    frame = []
    for i in range(9):
        inset = 4 + i * 8
        frame.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="none" stroke="%s" stroke-width="8" opacity="%.2f"/>'
                     % (inset, inset, 700 - 2 * inset, 1040 - 2 * inset, 64 - i * 4, WHITE, 0.05 + 0.07 * i))
    out["PackOpening/cardGlow.svg"] = svg(700, 1040, frame)
    return out


def opening_art():
    """The pack art of the opening, per pack family and season, and its light effects."""
    out = {}
    for suffix, season in [("", ""), ("_S6", "6"), ("_S5", "5"), ("_D1", "1"), ("_S3", "3")]:
        out["Shop/shop_produit_Premium_Full%s.svg" % suffix] = opening_pack(GOLD, NAVY_LIGHT, 3, season, 3)
        out["Shop/shop_produit_Standard_Full%s.svg" % suffix] = opening_pack(OWNER, STEEL, 1, season)
    out["Shop/shop_standardpack.svg"] = opening_pack(ICE_LINE, STEEL, 1, "")
    out["Shop/shop_produit_FEATURED.svg"] = opening_pack(PROXY, NAVY, 1, "", 1)
    out["Shop/TeamPack_FoilBag.svg"] = team_foil_bag()
    out.update(opening_effects())
    return out


# ---------------------------------------------------------------- output


# ---------------------------------------------------------------- menu bars

def bar_icon(kind, colour):
    """A page's icon of the bottom bar, 130 x 130, drawn in one colour."""
    s = 'fill="%s"' % colour
    if kind == "achievements":
        body = ['<path d="M35 18 H95 V52 Q95 84 65 86 Q35 84 35 52 Z" %s/>' % s,
                '<path d="M35 28 H18 Q18 62 40 64 M95 28 H112 Q112 62 90 64" fill="none" stroke="%s" stroke-width="8"/>' % colour,
                rect(57, 86, 16, 16, colour), rect(38, 100, 54, 14, colour, 4)]
    elif kind == "leaderboard":
        body = [rect(14, 62, 30, 52, colour, 4), rect(50, 26, 30, 88, colour, 4), rect(86, 46, 30, 68, colour, 4)]
    elif kind == "play":
        body = ['<ellipse cx="65" cy="88" rx="50" ry="20" %s/>' % s,
                rect(15, 70, 100, 18, colour), '<ellipse cx="65" cy="70" rx="50" ry="20" fill="%s" stroke="%s" stroke-width="4"/>' % (NAVY, colour),
                '<path d="M55 14 L90 38 L55 62 Z" %s/>' % s]
    elif kind == "locker":
        body = ['<path d="M38 14 L18 28 L8 54 L28 62 L32 50 V116 H98 V50 L102 62 L122 54 L112 28 L92 14 Q65 34 38 14 Z" %s/>' % s,
                rect(46, 60, 38, 8, NAVY, 3), rect(46, 76, 38, 8, NAVY, 3)]
    else:  # shop
        body = ['<path d="M16 22 H32 L46 86 H104 L116 40 H38" fill="none" stroke="%s" stroke-width="10" stroke-linejoin="round"/>' % colour,
                rect(42, 46, 70, 32, colour, 6), circle(54, 104, 10, colour), circle(96, 104, 10, colour)]
    return body


def bar_icon_plain(kind):
    return svg(130, 130, bar_icon(kind, ICE_LINE))


def bar_icon_glow(kind):
    """The highlighted icon: gold, on a soft glow, 170 x 170."""
    glow = ['<defs><radialGradient id="g" cx="50%%" cy="50%%" r="50%%">'
            '<stop offset="0" stop-color="%s" stop-opacity="0.75"/><stop offset="1" stop-color="%s" stop-opacity="0"/>'
            '</radialGradient></defs>' % (GOLD, GOLD), circle(85, 85, 85, "url(#g)")]
    return svg(170, 170, glow + ['<g transform="translate(20 20)">'] + bar_icon(kind, WHITE) + ['</g>'])


def bar_arrows():
    """Two chevrons pointing in at the highlighted button, 300 x 150."""
    chevron = '<path d="M%d 45 L%d 75 L%d 105" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>'
    return svg(300, 150, [chevron % (14, 40, 14, GOLD), chevron % (286, 260, 286, GOLD)])


def menu_bar(width, height, top):
    """A bar across the screen: navy with a light edge on the side facing the lobby."""
    return svg(width, height, [rect(0, 0, width, height, NAVY, 0, ' fill-opacity="0.97"'),
                               rect(0, height - 6 if top else 0, width, 6, STEEL)])


def badge_round():
    return svg(76, 76, [circle(38, 38, 36, WHITE), circle(38, 38, 31, PROXY)])


def badge_square():
    return svg(76, 76, [rect(2, 2, 72, 72, WHITE, 16), rect(7, 7, 62, 62, PROXY, 12)])


def gear_icon():
    teeth = []
    for i in range(8):
        a = i * math.pi / 4
        teeth.append('<rect x="-9" y="-46" width="18" height="22" rx="4" fill="%s" transform="translate(50 50) rotate(%.1f)"/>'
                     % (ICE, math.degrees(a)))
    return svg(100, 100, teeth + [circle(50, 50, 32, ICE), circle(50, 50, 13, NAVY)])


def profile_icon():
    return svg(100, 100, [circle(50, 50, 48, STEEL), circle(50, 38, 17, ICE),
                          '<path d="M18 84 Q22 58 50 58 Q78 58 82 84 Q66 96 50 96 Q34 96 18 84 Z" fill="%s"/>' % ICE])


def plus_icon():
    return svg(60, 60, [circle(30, 30, 28, GOLD), rect(26, 14, 8, 32, NAVY, 3), rect(14, 26, 32, 8, NAVY, 3)])


def menu_bar_art():
    out = {}
    for kind in ("achievements", "leaderboard", "play", "locker", "shop"):
        out["UI/BottomMenu/%s.svg" % kind] = bar_icon_plain(kind)
        out["UI/BottomMenu/%sGlow.svg" % kind] = bar_icon_glow(kind)
    out["UI/BottomMenu/arrows.svg"] = bar_arrows()
    out["UI/BottomMenu/bar.svg"] = menu_bar(1080, 190, False)
    out["UI/Badges/round.svg"] = badge_round()
    out["UI/Badges/square.svg"] = badge_square()
    out["UI/TopMenu/bar.svg"] = menu_bar(1080, 200, True)
    out["UI/TopMenu/ticket.svg"] = ticket_icon()
    out["UI/TopMenu/cup.svg"] = cup_icon()
    out["UI/TopMenu/plus.svg"] = plus_icon()
    out["UI/TopMenu/gear.svg"] = gear_icon()
    out["UI/TopMenu/profile.svg"] = profile_icon()
    out["UI/TopMenu/sliderBack.svg"] = svg(200, 28, [rect(0, 0, 200, 28, NAVY_LIGHT, 14, ' stroke="%s" stroke-width="3"' % STEEL)])
    out["UI/TopMenu/sliderFill.svg"] = svg(200, 28, [rect(0, 0, 200, 28, GOLD, 14)])
    return out



# ---------------------------------------------------------------- options and play page

def speaker(on):
    """A loudspeaker with waves when on, a cross when off."""
    body = ['<path d="M22 58 L42 58 L66 36 L66 114 L42 92 L22 92 Z" fill="%s"/>' % ICE]
    if on:
        for r in (20, 36):
            body.append('<path d="M%g %g A%d %d 0 0 1 %g %g" fill="none" stroke="%s" stroke-width="9" stroke-linecap="round"/>'
                        % (80, 75 - r, r, r, 80, 75 + r, OWNER))
    else:
        body += [line(88, 56, 126, 94, PROXY, 10), line(126, 56, 88, 94, PROXY, 10)]
    return svg(150, 150, body)


def note(on):
    """Two joined notes; struck through when off."""
    colour = ICE if on else ICE_LINE
    body = [rect(54, 30, 10, 70, colour), rect(104, 20, 10, 70, colour),
            '<path d="M54 30 L114 20 L114 36 L54 46 Z" fill="%s"/>' % colour,
            '<ellipse cx="46" cy="100" rx="18" ry="13" fill="%s"/>' % colour,
            '<ellipse cx="96" cy="90" rx="18" ry="13" fill="%s"/>' % colour]
    if not on:
        body.append(line(24, 126, 126, 24, PROXY, 10))
    return svg(150, 150, body)


def options_platform_icon():
    """A game pad on a green ground."""
    return svg(100, 100, [circle(50, 50, 48, "#3aa65a"),
                          '<path d="M22 42 Q22 32 34 32 L66 32 Q78 32 78 42 L84 66 Q86 76 76 74 L64 64 L36 64 L24 74 '
                          'Q14 76 16 66 Z" fill="%s"/>' % ICE,
                          rect(30, 44, 14, 4, NAVY, 1), rect(35, 39, 4, 14, NAVY, 1),
                          circle(62, 42, 4, PROXY), circle(70, 50, 4, OWNER)])


def options_social_icon():
    """Two heads, for the social network."""
    return svg(100, 100, [circle(50, 50, 48, "#3b66c4"), circle(38, 40, 12, ICE), circle(64, 44, 10, ICE_SHADE),
                          '<path d="M16 78 Q18 58 38 58 Q58 58 60 78 Z" fill="%s"/>' % ICE,
                          '<path d="M52 62 Q58 58 66 58 Q82 58 84 76 L62 76 Z" fill="%s"/>' % ICE_SHADE])


def hold_ring(colour, width):
    return svg(100, 100, [circle(50, 50, 42, "none", ' stroke="%s" stroke-width="%d"' % (colour, width))])


def mode_button(accent, motif):
    """A wide mode button: a rounded card with a coloured band and its motif on the left."""
    return svg(920, 260, [rect(3, 3, 914, 254, NAVY_LIGHT, 34, ' stroke="%s" stroke-width="6"' % accent),
                          rect(6, 6, 250, 248, accent, 31), rect(200, 6, 56, 248, accent)] + motif)


def training_motif():
    # A cone and a puck.
    return ['<path d="M128 40 L170 200 L86 200 Z" fill="%s"/>' % ICE, rect(78, 196, 100, 16, ICE, 6),
            rect(104, 100, 48, 14, NAVY), rect(96, 140, 64, 14, NAVY)]


def ranked_motif():
    # A cup, white on the gold band.
    return ['<path d="M80 50 L176 50 L168 120 Q160 160 128 160 Q96 160 88 120 Z" fill="%s"/>' % ICE,
            rect(118, 160, 20, 24, ICE), rect(92, 184, 72, 18, ICE, 6),
            '<path d="M80 62 Q52 64 60 96 Q66 112 88 112" fill="none" stroke="%s" stroke-width="9"/>' % ICE,
            '<path d="M176 62 Q204 64 196 96 Q190 112 168 112" fill="none" stroke="%s" stroke-width="9"/>' % ICE,
            star(128, 98, 22, 9, GOLD)]


def friendly_motif():
    # Two hands meeting.
    return [circle(92, 96, 30, ICE), circle(164, 96, 30, ICE_SHADE),
            '<path d="M50 210 Q54 140 92 140 Q130 140 134 210 Z" fill="%s"/>' % ICE,
            '<path d="M122 210 Q126 140 164 140 Q202 140 206 210 Z" fill="%s"/>' % ICE_SHADE]


def news_icon():
    return svg(120, 120, [rect(14, 20, 92, 80, ICE, 10), rect(26, 32, 40, 28, STEEL, 4),
                          rect(72, 34, 24, 6, NAVY, 2), rect(72, 48, 24, 6, NAVY, 2),
                          rect(26, 68, 70, 6, NAVY, 2), rect(26, 82, 56, 6, NAVY, 2)])


def redeem_icon():
    """A gift box."""
    return svg(120, 120, [rect(18, 50, 84, 56, PROXY, 8), rect(12, 36, 96, 20, "#d94645", 6),
                          rect(54, 36, 12, 70, GOLD), '<path d="M60 36 Q36 6 28 26 Q26 36 60 36 Q94 36 92 26 Q84 6 60 36 Z" '
                          'fill="none" stroke="%s" stroke-width="7"/>' % GOLD])


def fire_and_ice_icon():
    """A flame beside a snowflake."""
    flake = []
    for i in range(3):
        flake.append('<rect x="-4" y="-30" width="8" height="60" rx="3" fill="%s" transform="translate(84 66) rotate(%d)"/>'
                     % (OWNER, i * 60))
    return svg(120, 120, ['<path d="M36 104 Q8 92 14 64 Q20 44 34 30 Q34 50 44 54 Q42 30 58 14 Q60 40 66 56 Q72 78 60 96 '
                          'Q52 106 36 104 Z" fill="#f2793a"/>',
                          '<path d="M38 98 Q24 90 28 74 Q32 64 40 58 Q42 70 50 74 Q56 86 48 96 Z" fill="%s"/>' % GOLD] + flake +
               [circle(84, 66, 8, ICE)])


def options_play_art():
    out = {}
    out["UI/Options/musicOn.svg"] = note(True)
    out["UI/Options/musicOff.svg"] = note(False)
    out["UI/Options/soundOn.svg"] = speaker(True)
    out["UI/Options/soundOff.svg"] = speaker(False)
    out["UI/Options/platform.svg"] = options_platform_icon()
    out["UI/Options/social.svg"] = options_social_icon()
    out["UI/Options/holdRing.svg"] = hold_ring(GOLD, 12)
    out["UI/Options/holdRingBack.svg"] = hold_ring("#d98c94", 12)
    out["UI/Play/training.svg"] = mode_button(OWNER, training_motif())
    out["UI/Play/ranked.svg"] = mode_button(GOLD, ranked_motif())
    out["UI/Play/friendly.svg"] = mode_button("#3aa65a", friendly_motif())
    out["UI/Play/news.svg"] = news_icon()
    out["UI/Play/redeem.svg"] = redeem_icon()
    out["UI/Play/hotAndCold.svg"] = fire_and_ice_icon()
    return out


# ---------------------------------------------------------------- small widgets

def spinner():
    """A ring with one bright arc, for a loading indicator that turns."""
    return svg(110, 110, [circle(55, 55, 44, "none", ' stroke="%s" stroke-width="12"' % NAVY_LIGHT),
                          '<path d="M55 11 A44 44 0 0 1 99 55" fill="none" stroke="%s" stroke-width="12" stroke-linecap="round"/>' % OWNER])


def wifi_icon():
    arcs = []
    for r in (18, 36, 54):
        arcs.append('<path d="M%.1f %.1f A%d %d 0 0 1 %.1f %.1f" fill="none" stroke="%s" stroke-width="10" stroke-linecap="round"/>'
                    % (60 - r * 0.707, 90 - r * 0.707, r, r, 60 + r * 0.707, 90 - r * 0.707, WHITE))
    return svg(120, 120, arcs + [circle(60, 92, 8, WHITE)])


def widget_art():
    return {"UI/Widgets/spinner.svg": spinner(),
            "UI/Wifi/icon.svg": wifi_icon(), "UI/Wifi/background.svg": svg(160, 160, [circle(80, 80, 78, PROXY)])}


# ---------------------------------------------------------------- friendly panel

def online_dot():
    """A friend's online state: a green dot with a light rim."""
    return svg(40, 40, [circle(20, 20, 18, "#e8fff0"), circle(20, 20, 14, "#3ccf6e")])


def invite_icon():
    """An envelope with a puck on its flap, for the invite and notify buttons."""
    return svg(80, 80, [rect(8, 20, 64, 44, NAVY, 6),
                        '<path d="M12 24 L40 46 L68 24" fill="none" stroke="%s" stroke-width="6" stroke-linejoin="round"/>' % GOLD,
                        circle(60, 20, 12, NAVY, ' stroke="%s" stroke-width="4"' % GOLD)])


def platform_icon():
    """The platform game service: a game pad."""
    return svg(100, 100, [rect(10, 30, 80, 44, ICE, 22), rect(24, 46, 20, 8, NAVY, 2), rect(30, 40, 8, 20, NAVY, 2),
                          circle(64, 46, 5, OWNER), circle(74, 56, 5, PROXY)])


def social_icon():
    """The social network: two heads side by side."""
    return svg(100, 100, [circle(36, 38, 14, ICE), '<path d="M12 80 Q14 58 36 58 Q58 58 60 80 Z" fill="%s"/>' % ICE,
                          circle(66, 34, 12, OWNER), '<path d="M48 56 Q52 50 66 50 Q86 50 88 72 L62 72 Z" fill="%s"/>' % OWNER])


def friendly_art():
    return {"UI/Friendly/online.svg": online_dot(), "UI/Friendly/invite.svg": invite_icon(),
            "UI/Friendly/platform.svg": platform_icon(), "UI/Friendly/social.svg": social_icon()}


# ---------------------------------------------------------------- challenge and achievement rows

def progress_card(width, height, edge, edge_width, ground=WHITE):
    """A light card (the challenge rows tint it by time frame) with a coloured edge."""
    return svg(width, height, [rect(edge_width / 2, edge_width / 2, width - edge_width, height - edge_width, ground, 36,
                                    ' stroke="%s" stroke-width="%g"' % (edge, edge_width)),
                               rect(28, 18, width - 56, 10, WHITE, 5, ' opacity="0.55"')])


def progress_glow():
    """A full gold bar in its halo, for a bar whose target is reached."""
    return svg(600, 64, ['<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
                         '<stop offset="0" stop-color="%s" stop-opacity="0.25"/>'
                         '<stop offset="0.5" stop-color="%s" stop-opacity="0.7"/>'
                         '<stop offset="1" stop-color="%s" stop-opacity="0.25"/></linearGradient></defs>' % (GOLD, GOLD, GOLD),
                         rect(0, 0, 600, 64, "url(#g)", 32),
                         rect(20, 14, 560, 36, GOLD, 18, ' stroke="%s" stroke-width="3"' % mix(GOLD, NAVY, 0.3)),
                         rect(36, 20, 528, 7, WHITE, 3.5, ' opacity="0.6"')])


def reward_plate():
    return svg(220, 200, [rect(4, 4, 212, 192, ICE, 28, ' stroke="%s" stroke-width="6"' % GOLD),
                          rect(20, 14, 180, 8, WHITE, 4)])


def remove_button():
    return svg(64, 64, [circle(32, 32, 30, PROXY), circle(32, 32, 30, "none", ' stroke="%s" stroke-width="4"' % WHITE),
                        line(21, 21, 43, 43, WHITE, 7), line(43, 21, 21, 43, WHITE, 7)])


def waiting_clock():
    ticks = []
    for i in range(12):
        a = i * math.pi / 6
        ticks.append(line(75 + 50 * math.sin(a), 75 - 50 * math.cos(a), 75 + 58 * math.sin(a), 75 - 58 * math.cos(a), NAVY, 5))
    return svg(150, 150, [circle(75, 75, 70, ICE, ' stroke="%s" stroke-width="8"' % STEEL)] + ticks +
               [line(75, 75, 75, 36, NAVY, 8), line(75, 75, 104, 88, NAVY, 6), circle(75, 75, 8, PROXY)])


def progress_puck(lit):
    """One level's puck seen from the side: grey while the level is to come, gold once claimed."""
    top, side = (GOLD, mix(GOLD, NAVY, 0.35)) if lit else ("#9aa9b8", "#5f6e7e")
    return svg(110, 62, ['<ellipse cx="55" cy="38" rx="50" ry="20" fill="%s"/>' % side,
                         rect(5, 22, 100, 16, side),
                         '<ellipse cx="55" cy="22" rx="50" ry="18" fill="%s"/>' % top,
                         '<ellipse cx="55" cy="22" rx="30" ry="9" fill="none" stroke="%s" stroke-width="3" opacity="0.6"/>'
                         % (WHITE if lit else NAVY_LIGHT)])


def pucks_back(done):
    ground, edge = (mix(GOLD, WHITE, 0.55), GOLD) if done else (ICE_SHADE, ICE_LINE)
    return svg(170, 240, [rect(3, 3, 164, 234, ground, 26, ' stroke="%s" stroke-width="6"' % edge)])


def completed_mark():
    return svg(170, 170, [circle(85, 85, 80, GOLD), circle(85, 85, 66, "none", ' stroke="%s" stroke-width="6"' % WHITE),
                          '<path d="M48 88 L74 114 L124 60" fill="none" stroke="%s" stroke-width="16" '
                          'stroke-linecap="round" stroke-linejoin="round"/>' % NAVY])


def progress_art():
    out = {"UI/Challenges/row.svg": progress_card(1000, 300, GOLD, 8),
           "UI/Challenges/rowActive.svg": progress_card(1000, 300, ICE_LINE, 4),
           "UI/Challenges/glow.svg": progress_glow(),
           "UI/Challenges/barBack.svg": svg(120, 36, [rect(1, 1, 118, 34, NAVY_LIGHT, 17, ' stroke="%s" stroke-width="2"' % STEEL)]),
           "UI/Challenges/barFill.svg": svg(120, 36, [rect(0, 0, 120, 36, OWNER, 18), rect(12, 6, 96, 6, WHITE, 3, ' opacity="0.5"')]),
           "UI/Challenges/reward.svg": reward_plate(),
           "UI/Challenges/remove.svg": remove_button(),
           "UI/Challenges/wait.svg": waiting_clock(),
           "UI/Challenges/wash.svg": svg(1000, 300, [rect(0, 0, 1000, 300, WHITE, 32)]),
           "UI/Achievements/row.svg": progress_card(1000, 280, ICE_LINE, 4, ICE),
           "UI/Achievements/rowCompleted.svg": progress_card(1000, 280, GOLD, 8, mix(GOLD, WHITE, 0.8)),
           "UI/Achievements/pucksBack.svg": pucks_back(False),
           "UI/Achievements/pucksBackCompleted.svg": pucks_back(True),
           "UI/Achievements/puckGrey.svg": progress_puck(False),
           "UI/Achievements/puckLit.svg": progress_puck(True),
           "UI/Achievements/completed.svg": completed_mark()}
    for name in ("Challenges/row", "Challenges/rowActive", "Challenges/wash", "Achievements/row", "Achievements/rowCompleted"):
        out["UI/%s.sprite.json" % name] = '{"border": [40, 40, 40, 40]}\n'
    for name in ("Challenges/glow", "Challenges/barBack", "Challenges/barFill"):
        out["UI/%s.sprite.json" % name] = '{"border": [18, 0, 18, 0]}\n'
    out["UI/Achievements/pucksBack.sprite.json"] = '{"border": [30, 30, 30, 30]}\n'
    out["UI/Achievements/pucksBackCompleted.sprite.json"] = '{"border": [30, 30, 30, 30]}\n'
    return out


# ---------------------------------------------------------------- trades

def trade_arrow():
    """Two opposite arrows, the figure given going out above, the figure received coming in below."""
    def arrow(y, right, colour):
        tip, tail = (128, 14) if right else (12, 126)
        back = tip - 34 if right else tip + 34
        return ['<path d="M%d %d H%d" stroke="%s" stroke-width="16" stroke-linecap="round"/>' % (tail, y, back, colour),
                '<path d="M%d %d L%d %d L%d %d Z" fill="%s" stroke="%s" stroke-width="6" stroke-linejoin="round"/>'
                % (tip, y, back, y - 24, back, y + 24, colour, colour)]
    return svg(140, 140, arrow(44, True, GOLD) + arrow(96, False, OWNER))


def trade_art():
    return {"Locker/tradeArrow.svg": trade_arrow()}


# ---------------------------------------------------------------- locker marks and buttons

def star_points(cx, cy, outer, inner):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.pi / 2 + i * math.pi / 5
        pts.append("%.1f,%.1f" % (cx + r * math.cos(a), cy - r * math.sin(a)))
    return " ".join(pts)


def locker_favourite_star():
    """A gold star on a navy disc, the favourite mark of a mini card."""
    return svg(64, 64, [circle(32, 32, 31, NAVY),
                        '<polygon points="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (star_points(32, 33, 24, 10), GOLD, WHITE)])


def locker_wish_mark():
    """A white heart on an OWNER-blue disc, the wish mark of a mini card."""
    heart = ('<path d="M32 50 C14 38 10 28 14 21 C18 14 28 14 32 22 C36 14 46 14 50 21 C54 28 50 38 32 50 Z" '
             'fill="%s"/>' % WHITE)
    return svg(64, 64, [circle(32, 32, 31, NAVY), circle(32, 32, 27, OWNER), heart])


def locker_sort_icon():
    """Bars of falling length beside an up and a down arrow."""
    body = [rect(8, 14 + 16 * i, 40 - 10 * i, 9, WHITE, 3) for i in range(4)]
    body += ['<path d="M66 10 L78 26 L70 26 L70 70 L62 70 L62 26 L54 26 Z" fill="%s"/>' % GOLD]
    return svg(84, 84, body)


def locker_most_wanted_icon():
    """A target with a star at its centre."""
    return svg(84, 84, [circle(42, 42, 38, "none", ' stroke="%s" stroke-width="7"' % WHITE),
                        circle(42, 42, 24, "none", ' stroke="%s" stroke-width="7"' % WHITE),
                        '<polygon points="%s" fill="%s"/>' % (star_points(42, 43, 16, 7), GOLD)])


def locker_close_button():
    """A round close button with a white cross."""
    return svg(120, 120, [circle(60, 60, 56, NAVY_LIGHT, ' stroke="%s" stroke-width="6"' % ICE_LINE),
                          line(38, 38, 82, 82, WHITE, 12), line(82, 38, 38, 82, WHITE, 12)])


def locker_gold_logos(data, colours):
    """The gold team logos of the figures whose catalogue entry names an alternative logo."""
    with open(os.path.join(data, "Figures.json"), encoding="utf-8") as f:
        catalogue = json.load(f)
    codes = sorted(set(colours) | set(c["team"] for c in catalogue["clubs"]))
    out = {}
    for fig in catalogue["figures"]:
        code, alt = fig.get("logo", ""), fig.get("altlogo", "")
        if not alt:
            continue
        c, _ = club_colours(colours, code)
        mark = "%d" % (codes.index(code) + 1) if code in codes else "0"
        out["iconTeamLogo/%s%s.svg" % (code, alt)] = shield(GOLD, c, mark)
    return out


def locker_art(data, colours):
    out = {"Locker/favoriteStar.svg": locker_favourite_star(), "Locker/wish.svg": locker_wish_mark(),
           "Locker/sort.svg": locker_sort_icon(), "Locker/mostWanted.svg": locker_most_wanted_icon(),
           "Locker/close.svg": locker_close_button()}
    out.update(locker_gold_logos(data, colours))
    return out


# ---------------------------------------------------------------- profile and leaderboards

def edit_pencil():
    body = ['<g transform="rotate(-45 40 40)">',
            rect(30, 6, 20, 12, PROXY, 3), rect(30, 20, 20, 40, GOLD, 2),
            '<path d="M30 60 L50 60 L40 76 Z" fill="%s"/>' % ICE_SHADE,
            '<path d="M36 70 L44 70 L40 76 Z" fill="%s"/>' % NAVY, "</g>"]
    return svg(80, 80, [circle(40, 40, 39, NAVY, ' fill-opacity="0.85"')] + body)


def close_cross():
    return svg(80, 80, [circle(40, 40, 38, PROXY),
                        '<path d="M26 26 L54 54 M54 26 L26 54" stroke="%s" stroke-width="9" '
                        'stroke-linecap="round"/>' % WHITE])


def leaderboard_row(own):
    ground, edge = (mix(OWNER, NAVY, 0.55), OWNER) if own else (NAVY_LIGHT, STEEL)
    return svg(960, 120, [rect(2, 2, 956, 116, ground, 22, ' stroke="%s" stroke-width="4"' % edge)])


def leaderboard_cups(own):
    # The own row's plate is rimmed in gold, so the gold cup on it still shows.
    ground, rim = (NAVY, GOLD) if own else (STEEL, WHITE)
    return svg(220, 84, [rect(2, 2, 216, 80, ground, 40, ' stroke="%s" stroke-width="4"' % rim)])


def basic_banner(wide):
    # The starting banner, in the metal banners' shape.
    w, h = (720, 420) if wide else (420, 110)
    r = 36 if wide else h / 2
    return svg(w, h, [gradient("g", [(0, STEEL, 1), (1, NAVY_LIGHT, 1)]), rect(0, 0, w, h, "url(#g)", r),
                      rect(6, 6, w - 12, h - 12, "none", r - 6, ' stroke="%s" stroke-width="6"' % ICE_LINE),
                      rect(18, 18, w - 36, h - 36, NAVY, r - 18, ' fill-opacity="0.55"')])


def stat_tile():
    return svg(440, 130, [rect(2, 2, 436, 126, NAVY_LIGHT, 18, ' stroke="%s" stroke-width="3"' % STEEL)])


def profile_art():
    out = {"UI/Profile/edit.svg": edit_pencil(), "UI/Profile/close.svg": close_cross(),
           "UI/Profile/statTile.svg": stat_tile(),
           "UI/Leaderboard/rowOwner.svg": leaderboard_row(True),
           "UI/Leaderboard/rowOther.svg": leaderboard_row(False),
           "UI/Leaderboard/cupsOwner.svg": leaderboard_cups(True),
           "UI/Leaderboard/cupsOther.svg": leaderboard_cups(False)}
    for suffix, wide in (("Owner", True), ("Proxy", True), ("OwnerInGame", False), ("ProxyInGame", False)):
        out["banners/basic%s.svg" % suffix] = basic_banner(wide)
    return out


def make(data):
    with open(os.path.join(data, "teamColors.json"), encoding="utf-8") as f:
        colours = json.load(f)
    out = {}
    for n, club in enumerate(ARENA_CLUBS, start=1):
        colour = hex_colour(colours[club])
        folder = "Arenas/arena%d/" % n
        out[folder + "arena.svg"] = arena(n, colour)
        out[folder + "arenaTop.svg"] = arena_band(n, colour, True)
        out[folder + "arenaBottom.svg"] = arena_band(n, colour, False)
    out["PresentationCards/cardOwner.svg"] = card(OWNER)
    out["PresentationCards/cardProxy.svg"] = card(PROXY)
    out["LoadingScreen/background.svg"] = loading_background()
    out["LoadingScreen/cancel.svg"] = loading_cancel()
    out["GoaliePanel/panel.svg"] = goalie_panel()
    out["GoaliePanel/button.svg"] = goalie_button()
    out["Countdown/frame.svg"] = countdown_frame()
    out["Countdown/bar.svg"] = countdown_bar()
    # The clubs' pairs of colours, in the file's order.
    clubs = [(hex_colour(colours[k]), hex_colour(colours[k + "2"])) for k in colours if k + "2" in colours]
    for value, name in enumerate(logo_names()):
        out["iconTeamLogo/%s.svg" % name] = logo(value, name, clubs)
    out.update(dice_art())
    out.update(hud_art())
    out.update(message_art())
    out.update(emoticon_art())
    out.update(leave_art())
    out.update(tutorial_art())
    out.update(endgame_art())
    out.update(board_art())
    out.update(swap_art())
    figures_out, figures = figure_art(data, colours)
    out.update(figures_out)
    with open(os.path.join(data, "Figures.json"), encoding="utf-8") as f:
        catalogue_clubs = json.load(f)["clubs"]
    out.update(team_logos(colours, catalogue_clubs))
    out.update(mini_cards(figures))
    out.update(card_art(figures))
    out.update(locker_art(data, colours))
    out.update(shop_art(data, colours))
    out.update(opening_art())
    out.update(menu_bar_art())
    out.update(widget_art())
    out.update(friendly_art())
    out.update(progress_art())
    out.update(trade_art())
    out.update(profile_art())
    out.update(options_play_art())
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--data", default=os.path.join(here, "..", "data"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    return write_or_check(args.data, make(args.data), args.check, "make_art.py")


if __name__ == "__main__":
    sys.exit(main())
