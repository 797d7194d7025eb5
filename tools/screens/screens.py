#!/usr/bin/env python3
"""Writes the scene files of the screens around play (content/scenes/*.scene.json) in the game's one style.

The screens are data; this script is how their layout is authored, so that every screen shares the same
backdrop, title, panel and button shapes. Edit the layout here and run it again:
    python3 tools/screens/screens.py
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CLICK = "content/audio/generated/ui_click.wav"
BACKDROP = "content/templates/ui/dusk_backdrop.template.json"
OPTIONS = "content/templates/ui/options.template.json"

# The palette of the screens (the same values as the engine's UI theme).
INK = [0.07, 0.08, 0.10, 1]
PANEL = [0.09, 0.11, 0.14, 0.94]
TEXT = [0.96, 0.97, 0.98, 1]
MUTED = [0.66, 0.71, 0.76, 1]
TEAL = [0.0, 0.69, 0.66, 1]
AMBER = [1.0, 0.68, 0.26, 1]
DIM = [0.02, 0.03, 0.05, 0.7]


def rect(anchor_min, anchor_max, pivot, size, offset=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "size": list(size), "offset": list(offset)}


def at(x, y, w, h, anchor=(0.5, 0.5), pivot=None):
    """A w x h widget whose pivot (default: the anchor) sits at the anchor point moved by (x, y)."""
    return rect(anchor, anchor, pivot or anchor, (w, h), (x, y))


def fill(inset=0):
    return rect((0, 0), (1, 1), (0.5, 0.5), (-2 * inset, -2 * inset))


def obj(name, components, children=None, active=True):
    o = {"name": name, "layer": "UI", "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def text(value, size, color=TEXT, align="Center"):
    return {"type": "Text", "text": f"<size={size}>{value}</size>", "color": color, "alignment": align}


def image(color, panel=False, raycast=True, square=False):
    c = {"type": "Image", "color": color}
    if square:
        c["square"] = True
    if panel:
        c["panel"] = True
    if not raycast:
        c["raycastTarget"] = False
    return c


def call(target, operation, argument=None):
    b = {"target": target, "operation": operation}
    if argument is not None:
        b["argument"] = argument
    return b


def button(name, label, layout, calls, style="Secondary", size=26, cancel=False, children=None, active=True,
           interactable=True):
    b = {"type": "Button", "style": style, "clickSound": CLICK, "onClick": calls}
    if cancel:
        b["cancel"] = True
    if not interactable:
        b["interactable"] = False
    return obj(name, [layout, b, text(label, size)], children, active)


def label(name, value, layout, size, color=TEXT, align="Center"):
    return obj(name, [layout, text(value, size, color, align)])


def canvas(name, children, sort=0, navigation=True, active=True, extra=None):
    comps = [{"type": "Canvas", "sortOrder": sort, "referenceResolution": [1280, 720],
              "matchWidthOrHeight": 0.5, "navigation": navigation}]
    comps += extra or []
    return obj(name, comps, children, active)


def fade(duration=0.22, on_enable=True):
    return {"type": "PanelFade", "duration": duration, "fadeInOnEnable": on_enable}


def backdrop():
    """The dusk backdrop, shared by every screen through its template."""
    return {"name": "Backdrop", "template": BACKDROP}


def backdrop_template():
    """The city at dusk, one opaque picture painted by tools/logos: one layer to fill instead of dozens of
    overlapping towers, which on a CPU rasteriser is most of a menu's frame. It takes the pointers that reach
    it, so a loading screen holding one lets no click through to the menu under it."""
    return obj("Backdrop", [fill(), {"type": "Image", "color": [1, 1, 1, 1], "sprite": BACKDROP_PICTURE,
                                     "opaque": True}])


BACKDROP_PICTURE = "content/ui/generated/dusk_backdrop.png"  # 1280 x 720, opaque
TITLE_LOGO = "content/ui/generated/title_logo.png"    # 1040 x 240, painted by tools/logos at build time
STUDIO_LOGO = "content/ui/generated/studio_logo.png"  # 760 x 380


def title_logo(x, y, scale=1.0, anchor=(0, 0)):
    """The game's title: the badge of three towers under the moon, SKYLINE over VIGILANTE."""
    return obj("TitleLogo", [at(x, y, 520 * scale, 120 * scale, anchor=anchor, pivot=anchor),
                             {"type": "Image", "color": [1, 1, 1, 1], "sprite": TITLE_LOGO, "raycastTarget": False}])


def studio_logo():
    """The studio's mark: a moon over a rooftop line, the name and its line."""
    return obj("CompanyImg", [fill()], [
        obj("Mark", [at(0, 0, 760, 380), {"type": "Image", "color": [1, 1, 1, 1], "sprite": STUDIO_LOGO,
                                           "raycastTarget": False}])])


def click_sound():
    return {"name": "ButtonClickSound", "components": [{"type": "AudioSource", "clip": CLICK}]}


def ambience():
    """The city's evening hum behind the menus, on the music and ambience volume."""
    return {"name": "Ambience", "components": [{"type": "AudioSource", "clip": "content/audio/generated/ambient_city_loop.wav",
                                                 "bus": "Music", "loop": True, "volume": 0.6}]}


def ads():
    return {"name": "Ads", "components": [{"type": "Zelk_Ads"}]}


def modal(name, title, body, buttons, width=640, height=330, active=False, sort=20):
    card = obj("Card", [at(0, 0, width, height), image(PANEL, panel=True)], [
        label("Title", title, rect((0, 0), (1, 0), (0.5, 0), (-64, 60), (0, 36)), 40, TEXT, "Left"),
        label("Body", body, rect((0, 0), (1, 0), (0.5, 0), (-64, 120), (0, 104)), 24, MUTED, "Left"),
    ] + buttons)
    return canvas(name, [obj("Dim", [fill(), image(DIM, square=True)]), card], sort=sort, active=active, extra=[fade()])


def write_json(relative, document):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(document, f, indent=1)
        f.write("\n")


def write(name, objects):
    write_json(f"content/scenes/{name}.scene.json", {"objects": objects})


# ---------------------------------------------------------------------------------------------- the splash
def splash():
    c = "@Splash#StartImagecontroller"
    privacy = obj("PrivacyObj", [at(0, 20, 760, 420), image(PANEL, panel=True)], [
        label("Badge", "BEFORE YOU PLAY", rect((0, 0), (1, 0), (0.5, 0), (-72, 30), (0, 36)), 18, AMBER, "Left"),
        label("Title", "Your privacy", rect((0, 0), (1, 0), (0.5, 0), (-72, 60), (0, 66)), 44, TEXT, "Left"),
        label("Body", "Skyline Vigilante shows its own offers between levels: heroes in the shop, tips and the "
              "levels waiting for you. Nothing leaves this computer and nothing about you is tracked. "
              "Agree to continue, or read the full policy first.",
              rect((0, 0), (1, 0), (0.5, 0), (-72, 150), (0, 140)), 24, MUTED, "Left"),
        button("PolicyButton", "Read the policy", at(-150, -44, 260, 64, anchor=(0.5, 1)),
               [call(c, "On_PrivacyButton")], style="Quiet"),
        button("AgreeButton", "Agree and continue", at(150, -44, 300, 64, anchor=(0.5, 1)),
               [call(c, "On_AgreeButton")], style="Primary"),
    ])
    logos = obj("startimage", [fill(), image(INK, square=True), fade(0.6)], [
        studio_logo(),
        obj("GameImg", [fill()], [title_logo(0, 0, 1.3, anchor=(0.5, 0.5))], active=False),
        obj("Cover", [fill(), image([0, 0, 0, 1], square=True), fade(0.8)], active=False),
    ], active=False)
    loader = label("AddLoder", "Loading the city\u2026", at(-40, -36, 400, 40, anchor=(1, 1)), 22, MUTED, "Right")
    loader["active"] = False
    native = obj("NativeBan", [at(0, -30, 720, 90, anchor=(0.5, 1))], active=False)
    screen = canvas("Screen", [backdrop(), title_logo(60, 40), privacy, native, logos, loader])
    splash_controller = {"name": "Splash", "components": [{
        "type": "StartImagecontroller", "startimage": "@Screen/startimage", "AddLoder": "@Screen/AddLoder",
        "PrivacyObj": "@Screen/PrivacyObj", "NativeBan": "@Screen/NativeBan",
        "CompanyImg": "@Screen/startimage/CompanyImg", "GameImg": "@Screen/startimage/GameImg",
        "logoCover": "@Screen/startimage/Cover#PanelFade"}]}
    write("Splash", [ads(), {"name": "Analytics", "components": [{"type": "AnalyticsStartup"}]},
                     splash_controller, click_sound(), screen])


# ------------------------------------------------------------------------------------------- the main menu
LEVELS = 20


def level_panel():
    sel = "@Menu/LevelSelection#LevelSelection"
    buttons = []
    cols, w, h, gap = 5, 150, 96, 22
    for i in range(LEVELS):
        r, col = divmod(i, cols)
        x = (col - (cols - 1) / 2) * (w + gap)
        y = 150 + r * (h + gap)
        lock = obj("Lock", [fill(), image([0.04, 0.05, 0.07, 0.78], raycast=False)],
                   [label("Label", "LOCKED", at(0, -8, 140, 22, anchor=(0.5, 1)), 15, AMBER)])
        buttons.append(button(f"Level{i + 1}", str(i + 1), at(x, y, w, h, anchor=(0.5, 0), pivot=(0.5, 0)),
                              [call(sel, "SelectLevel", i)], size=40, children=[lock]))
    back = button("BackMain", "Back", at(40, -40, 200, 60, anchor=(0, 1)), [call("@Menu#MainScene", "OnBackToMain")],
                  style="Quiet", cancel=True)
    backm = button("BackMissions", "Missions", at(260, -40, 200, 60, anchor=(0, 1)),
                   [call(sel, "OnBackToMissions")], style="Quiet", active=False)
    heading = label("Heading", "Choose a level", at(0, 70, 800, 60, anchor=(0.5, 0), pivot=(0.5, 0)), 44)
    panel = obj("LevelSelection", [fill(), fade()], [heading] + buttons + [back, backm], active=False)
    panel["components"].append({
        "type": "LevelSelection",
        "Levels": [f"@Menu/LevelSelection/Level{i + 1}" for i in range(LEVELS)],
        "LevelLocks": [f"@Menu/LevelSelection/Level{i + 1}/Lock" for i in range(LEVELS)],
        "BackMain": "@Menu/LevelSelection/BackMain", "BackMissions": "@Menu/LevelSelection/BackMissions"})
    return panel


def main_menu():
    m = "@Menu#MainScene"
    items = [("Continue", "Continue", "OnClickContinue", "Primary"),
             ("Levels", "Select level", "OnPlayButtonClicked", "Secondary"),
             ("NewGame", "New game  \u2022  Heroes", "OnClickNewGame", "Secondary"),
             ("Options", "Options", None, "Secondary"),
             ("Exit", "Quit", "OnExit", "Quiet")]
    buttons = [button(n, l, at(80, 236 + i * 80, 380, 64, anchor=(0, 0), pivot=(0, 0)),
                      [call(m, op) if op else call("@Options#OptionsMenu", "Open")], style=s)
               for i, (n, l, op, s) in enumerate(items)]
    side = [("Rate", "Rate the game", "OnRateButtonClicked"), ("More", "More games", "OnMoreButtonClicked"),
            ("Privacy", "Privacy", "OnClickPrivacy")]
    buttons += [button(n, l, at(-40 - (len(side) - 1 - i) * 210, -36, 196, 52, anchor=(1, 1)), [call(m, op)],
                       style="Quiet", size=20) for i, (n, l, op) in enumerate(side)]
    panel = obj("MainMenuPanel", [fill(), fade(), {"type": "BackToMainMenuAd", "placeholderName": "MainMenu"}],
                [title_logo(80, 80)] + buttons)
    loading = obj("Loading", [fill(), fade(), {"type": "Zelk_LoadingAd", "BigBan_place": "LoadingScene1",
                                                          "SmartBan_place": "LoadingScene2"}], [
        backdrop(), title_logo(0, -120, 1.2, anchor=(0.5, 0.5)),
        label("Heading", "Entering the city", at(0, 60, 800, 50), 34),
        obj("Bar", [at(0, 130, 640, 22), {"type": "Slider", "value": 0, "interactable": False, "handle": False}]),
        label("Percent", "<size=35>0%</size>", at(0, 180, 300, 50), 35, AMBER),
    ], active=False)
    loading["children"][4]["components"][1]["text"] = "<size=35>0%</size>"
    exit_panel = modal("ExitPanel", "Leave the city?", "Your progress is saved. Come back any time.", [
        button("No", "Stay", at(-130, -44, 220, 64, anchor=(0.5, 1)), [call(m, "OnClickNo")], cancel=True),
        button("Yes", "Quit", at(130, -44, 220, 64, anchor=(0.5, 1)), [call(m, "OnClickYes")], style="Primary")])
    policy = obj("View", [rect((0, 0), (1, 1), (0.5, 0.5), (-80, -200), (0, 10)), {"type": "ScrollView"}], [
        obj("Content", [rect((0, 0), (1, 0), (0.5, 0), (0, 900))], [
            label("Text", POLICY, rect((0, 0), (1, 1), (0.5, 0.5), (0, 0)), 22, MUTED, "Left")])])
    privacy = canvas("PrivacySubPanel", [obj("Dim", [fill(), image(DIM, square=True)]), obj("Card", [at(0, 0, 900, 600), image(PANEL, panel=True)], [
        label("Title", "Privacy policy", rect((0, 0), (1, 0), (0.5, 0), (-80, 60), (0, 30)), 40, TEXT, "Left"),
        policy,
        button("Cross", "Close", at(0, -30, 220, 60, anchor=(0.5, 1)), [call(m, "OnClickCross")], cancel=True)])],
        sort=30, active=False, extra=[fade()])
    menu = canvas("Menu", [backdrop(), panel, level_panel(), loading], extra=[{
        "type": "MainScene", "loading": "@Menu/Loading", "ExitPanel": "@ExitPanel",
        "MainMenuPanel": "@Menu/MainMenuPanel", "LevelSelection": "@Menu/LevelSelection",
        "PrivacySubPanel": "@PrivacySubPanel", "Playbtn": "@Menu/MainMenuPanel/Continue",
        "RateBtn": "@Menu/MainMenuPanel/Rate", "Morebtn": "@Menu/MainMenuPanel/More",
        "ExitBtn": "@Menu/MainMenuPanel/Exit", "PrivacyBtn": "@Menu/MainMenuPanel/Privacy",
        "loadingslider": "@Menu/Loading/Bar#Slider", "loadingtext": "@Menu/Loading/Percent#Text"}])
    write("MainMenu_664", [ads(), click_sound(), ambience(), menu, exit_panel, privacy, {"name": "Options", "template": OPTIONS}])


POLICY = ("What the game keeps. Your progress (levels open, money, heroes bought) and your settings are kept in "
          "a file in your data folder on this computer. Nothing of it is sent anywhere.\n\n"
          "Offers. Between screens the game shows its own offers: the next hero in the shop, a tip, the levels "
          "waiting for you. They are made on this computer from your progress; no advertising network is "
          "contacted and no identifier is created.\n\n"
          "Events. To help us balance the game, it writes a short list of the menu buttons you press to a file "
          "next to your progress. It stays on this computer.\n\n"
          "Links. The rate, more-games and policy buttons open pages in your web browser; what happens there is "
          "up to those pages.\n\n"
          "Your choice. Deleting the data folder removes everything the game kept and brings back this notice.")


# ------------------------------------------------------------------------------------------- the options
CONTROLS = ["Jump", "Sprint", "Roll", "Crouch", "Punch", "Kick", "WebThrow", "Pause"]
CONTROL_NAMES = {"Jump": "Jump", "Sprint": "Sprint", "Roll": "Roll", "Crouch": "Crouch", "Punch": "Punch",
                 "Kick": "Kick", "WebThrow": "Web shot", "Pause": "Pause"}
# Both option cards leave a strip above them for the "F1 Controls" hint at the top of the screen.
CARD_W, CARD_H = 880, 640
# Each page's rows: (row = the option's short name, label, kind): "step" rows get - and +, "toggle" rows one
# button that flips or walks the choices; "keys" opens the controls page.
OPTION_PAGES = [
    ("Sound", [("MasterVolume", "Master volume", "step"), ("MusicVolume", "Music and ambience", "step"),
               ("EffectsVolume", "Effects", "step"), ("MuteInBackground", "Mute when in the background", "toggle")]),
    ("Controls", [("ControlMode", "Control mode", "toggle"), ("MouseSensitivity", "Mouse sensitivity", "step"),
                  ("InvertY", "Invert camera pitch", "toggle"), ("DeadZone", "Pad stick dead zone", "step"),
                  ("Keys", "Keys and pad buttons", "keys")]),
    ("Graphics", [("Fullscreen", "Fullscreen", "toggle"), ("Vsync", "Vertical sync", "toggle"),
                  ("Quality", "Quality", "toggle"), ("RenderScale", "Render scale", "step"),
                  ("ShowFrameRate", "Show the frame rate (F3)", "toggle")]),
    ("Access", [("LargeText", "Briefing and dialog text", "toggle"),
                ("ReduceSlowMotion", "Reduce slow motion and its camera", "toggle")]),
]
PAGE_TITLES = {"Sound": "Sound", "Controls": "Controls", "Graphics": "Graphics", "Access": "Accessibility"}


def option_row(page, i, row, text_, kind):
    o = "@Options#OptionsMenu"
    y = 166 + i * 76
    cells = [label("Name", text_, rect((0, 0), (0, 1), (0, 0.5), (420, 0), (40, 0)), 26, TEXT, "Left")]
    if kind == "step":
        cells.append(label("Value", "", at(-150, 0, 160, 60, anchor=(1, 0.5)), 26, AMBER))
        cells.append(button("Down", "-", at(-330, 0, 64, 60, anchor=(1, 0.5)), [call(o, "Decrease", row)], size=32))
        cells.append(button("Up", "+", at(-40, 0, 64, 60, anchor=(1, 0.5)), [call(o, "Increase", row)], size=32))
    elif kind == "toggle":
        cells.append(label("Value", "", at(-200, 0, 180, 60, anchor=(1, 0.5)), 26, AMBER))
        cells.append(button("Toggle", "Change", at(-40, 0, 140, 60, anchor=(1, 0.5)), [call(o, "Toggle", row)],
                            size=24))
    else:
        cells.append(button("Toggle", "Keys", at(-40, 0, 140, 60, anchor=(1, 0.5)), [call(o, "OpenControls")],
                            size=24))
    return obj(row, [rect((0, 0), (1, 0), (0.5, 0), (-40, 64), (0, y))], cells)


def options_template():
    """The options panel in four pages, shared by the main menu and the play scene's pause dialog."""
    o = "@Options#OptionsMenu"
    children = [label("Title", "Options", rect((0, 0), (1, 0), (0.5, 0), (-80, 60), (0, 24)), 40, TEXT, "Left")]
    tab_w, tab_gap = 190, 12
    for i, (page, _) in enumerate(OPTION_PAGES):
        x = 40 + i * (tab_w + tab_gap)
        mark = obj("Mark", [rect((0, 1), (1, 1), (0.5, 1), (0, 5), (0, 0)), image(TEAL, raycast=False)], active=i == 0)
        children.append(button(f"Tab{page}", PAGE_TITLES[page], at(x, 90, tab_w, 56, anchor=(0, 0), pivot=(0, 0)),
                               [call(o, "ShowPage", i)], style="Quiet", size=24, children=[mark]))
    for i, (page, rows) in enumerate(OPTION_PAGES):
        page_rows = [option_row(page, j, row, text_, kind) for j, (row, text_, kind) in enumerate(rows)]
        children.append(obj(page, [fill()], page_rows, active=i == 0))
    children.append(button("Back", "Back", at(0, -24, 220, 60, anchor=(0.5, 1)), [call(o, "Close")], cancel=True))
    card = obj("Card", [at(0, 0, CARD_W, CARD_H), image(PANEL, panel=True)], children)
    panel = obj("Panel", [fill(), fade()], [obj("Dim", [fill(), image(DIM, square=True)]), card], active=False)
    key_rows = [label("Title", "Keys and pad buttons", rect((0, 0), (1, 0), (0.5, 0), (-80, 60), (0, 24)), 40, TEXT,
                      "Left"),
                label("Message", "", rect((0, 0), (1, 0), (0.5, 0), (-80, 30), (0, 84)), 22, MUTED, "Left"),
                label("KeyHead", "Key", at(-330, 118, 180, 30, anchor=(1, 0), pivot=(1, 0)), 20, MUTED),
                label("PadHead", "Pad", at(-170, 118, 160, 30, anchor=(1, 0), pivot=(1, 0)), 20, MUTED)]
    for i, control in enumerate(CONTROLS):
        key_rows.append(obj(control, [rect((0, 0), (1, 0), (0.5, 0), (-40, 46), (0, 150 + i * 50))], [
            label("Name", CONTROL_NAMES[control], rect((0, 0), (0, 1), (0, 0.5), (300, 0), (40, 0)), 24, TEXT, "Left"),
            label("Value", "", at(-310, 0, 180, 44, anchor=(1, 0.5)), 24, AMBER),
            label("Pad", "", at(-150, 0, 160, 44, anchor=(1, 0.5)), 24, AMBER),
            button("Change", "Change", at(-20, 0, 130, 44, anchor=(1, 0.5)), [call(o, "Rebind", control)], size=22)]))
    key_rows.append(button("Reset", "Reset to defaults", at(-130, -24, 280, 56, anchor=(0.5, 1)),
                           [call(o, "ResetControls")], style="Quiet", size=22))
    key_rows.append(button("Back", "Back", at(150, -24, 220, 56, anchor=(0.5, 1)), [call(o, "CloseControls")],
                           cancel=True))
    keys = obj("ControlsPanel", [fill(), fade()], [obj("Dim", [fill(), image(DIM, square=True)]),
                                                   obj("Card", [at(0, 0, CARD_W, CARD_H), image(PANEL[:3] + [1], panel=True)],
                                                       key_rows)],
               active=False)
    rows = [(page, row) for page, page_rows in OPTION_PAGES for row, _, kind in page_rows if kind != "keys"]
    menu = {"type": "OptionsMenu", "panel": "@Options/Panel",
            "pages": [f"@Options/Panel/Card/{page}" for page, _ in OPTION_PAGES],
            "pageMarks": [f"@Options/Panel/Card/Tab{page}/Mark" for page, _ in OPTION_PAGES],
            "rows": [row for _, row in rows],
            "rowLabels": [f"@Options/Panel/Card/{page}/{row}/Value#Text" for page, row in rows],
            "controlsPanel": "@Options/ControlsPanel", "controls": CONTROLS,
            "controlLabels": [f"@Options/ControlsPanel/Card/{c}/Value#Text" for c in CONTROLS],
            "padLabels": [f"@Options/ControlsPanel/Card/{c}/Pad#Text" for c in CONTROLS],
            "controlsMessage": "@Options/ControlsPanel/Card/Message#Text"}
    return canvas("Options", [panel, keys], sort=80, extra=[menu])


# ------------------------------------------------------------------------------------ the single-page menu
def start_menu():
    m = "@Screen#MainMenu"
    buttons = [button("Play", "Play", at(80, 260, 380, 68, anchor=(0, 0), pivot=(0, 0)), [call(m, "Play")], style="Primary"),
               button("Feedback", "Continue", at(80, 344, 380, 68, anchor=(0, 0), pivot=(0, 0)), [call(m, "Continue")]),
               button("Exit", "Quit", at(80, 428, 380, 68, anchor=(0, 0), pivot=(0, 0)), [call(m, "Exit")], style="Quiet")]
    dialog = obj("DialogExit", [fill(), fade()], [obj("Dim", [fill(), image(DIM, square=True)]), obj("Card", [at(0, 0, 640, 330), image(PANEL, panel=True)], [
        label("Title", "Leave the city?", rect((0, 0), (1, 0), (0.5, 0), (-64, 60), (0, 36)), 40, TEXT, "Left"),
        label("Body", "Your progress is saved. Come back any time.", rect((0, 0), (1, 0), (0.5, 0), (-64, 120), (0, 104)), 24, MUTED, "Left"),
        button("No", "Stay", at(-130, -44, 220, 64, anchor=(0.5, 1)), [call(m, "ButtonNo")], cancel=True),
        button("Yes", "Quit", at(130, -44, 220, 64, anchor=(0.5, 1)), [call(m, "ButtonYes")], style="Primary")])], active=False)
    screen = canvas("Screen", [backdrop(), title_logo(80, 80)] + buttons + [dialog], extra=[
        {"type": "MainMenu", "dialogexit": "@Screen/DialogExit", "play": "@Screen/Play", "feedback": "@Screen/Feedback",
         "exitbt": "@Screen/Exit", "buttonSound": CLICK}, {"type": "AudioSource"}])
    write("StartMenu", [ads(), screen])


# ------------------------------------------------------------------------------- the eight-button screen
def level_buttons():
    s = "@Screen#MissionOneSelection"
    buttons = []
    for i in range(8):
        r, col = divmod(i, 4)
        x = (col - 1.5) * 230
        y = 220 + r * 170
        lock = obj("Lock", [fill(), image([0.04, 0.05, 0.07, 0.78], raycast=False)],
                   [label("Label", "LOCKED", at(0, -10, 190, 24, anchor=(0.5, 1)), 16, AMBER)])
        buttons.append(button(f"Level{i + 1}", f"Level {i + 1}", at(x, y, 200, 140, anchor=(0.5, 0), pivot=(0.5, 0)),
                              [call(s, f"OnBtnLevel{i + 1}")], size=30, children=[lock], interactable=False))
    loading = obj("Loading", [fill(), fade()], [backdrop(), label("Heading", "Entering the city\u2026", at(0, 0, 800, 60), 40)],
                  active=False)
    back = button("Back", "Back", at(40, -40, 200, 60, anchor=(0, 1)), [call(s, "OnBtnBack")], style="Quiet", cancel=True)
    heading = label("Heading", "Street missions", at(0, 90, 800, 60, anchor=(0.5, 0), pivot=(0.5, 0)), 44)
    screen = canvas("Screen", [backdrop(), heading] + buttons + [back, loading], extra=[
        {"type": "MissionOneSelection", "loading": "@Screen/Loading", "buttonSound": CLICK,
         "levelsContent": [f"@Screen/Level{i + 1}" for i in range(8)]}, {"type": "AudioSource"}])
    write("LevelSelection_LS3", [ads(), screen])


# ------------------------------------------------------------------------------------------ the hero shop
PARTS = ["Torso", "Head", "Arms", "Legs", "Gloves", "Boots", "Panels", "Hood", "Emblem"]
# Hero 0 wears the play scene's own costume; the others are recoloured from it, part by part.
COSTUMES = {
    1: {"Torso": [0.46, 0.48, 0.52], "Arms": [0.36, 0.38, 0.42], "Legs": [0.22, 0.23, 0.26],
        "Gloves": [0.62, 0.12, 0.12], "Boots": [0.62, 0.12, 0.12], "Panels": [0.70, 0.14, 0.12],
        "Hood": [0.30, 0.31, 0.34], "Emblem": [0.95, 0.78, 0.30], "Head": None},
    2: {"Torso": [0.06, 0.06, 0.07], "Arms": [0.09, 0.09, 0.10], "Legs": [0.06, 0.06, 0.07],
        "Gloves": [0.98, 0.80, 0.10], "Boots": [0.98, 0.80, 0.10], "Panels": [0.98, 0.80, 0.10],
        "Hood": [0.04, 0.04, 0.05], "Emblem": [0.98, 0.95, 0.85], "Head": None},
    3: {"Torso": [0.10, 0.13, 0.30], "Arms": [0.12, 0.15, 0.34], "Legs": [0.08, 0.09, 0.20],
        "Gloves": [0.55, 0.42, 0.12], "Boots": [0.55, 0.42, 0.12], "Panels": [0.34, 0.12, 0.40],
        "Hood": [0.28, 0.10, 0.34], "Emblem": [0.98, 0.82, 0.35], "Head": None},
}
HERO_NAMES = ["Nightline", "Ironclad", "Swift", "Duskcape"]
# The build of each hero: the heavy armoured one is broad, the masked runner lean.
HERO_THICKNESS = [1.0, 1.3, 0.82, 1.08]
HERO_PRICES = [0, 1000, 2000, 3000]


def hero_materials(hero):
    """The carousel's own materials of `hero` (the play scene recolours the shared hero materials in place, so
    the carousel must not draw with them); parts a costume leaves alone share the play scene's."""
    paths = []
    for part in PARTS:
        base = json.load(open(os.path.join(ROOT, f"content/materials/Hero{part}.material.json")))
        colour = COSTUMES[hero][part] if hero else base["color"]
        if colour is None:
            paths.append(f"content/materials/Hero{part}.material.json")
            continue
        base["color"] = colour
        path = f"content/materials/heroes/Hero{hero}{part}.material.json"
        write_json(path, base)
        paths.append(path)
    return paths


def blob_shadow(name, x, thickness):
    """The shadow under a hero on his pad: a soft dark puff lying on it. The sun casts no shadows here: a
    shadow map and its filter on every pixel of the stage cost half of a frame on a CPU rasteriser, and a hero
    standing still needs no more than this."""
    width = 1.5 * thickness
    return {"name": name, "position": [x, 0.056, 0.02], "rotation": [90, 0, 0], "scale": [width, width * 0.8, 1],
            "components": [{"type": "MeshRenderer", "mesh": "Quad", "castShadows": False, "receiveShadows": False,
                            "material": {"color": [0, 0, 0, 0.55], "floats": {"softParticle": 1}}}]}


def hero_selection():
    c = "@CameraRig#CameraAnimMove"
    heroes, spots = [], []
    for i in range(4):
        x = i * 4.0
        heroes.append({"name": f"Hero{i}", "position": [x, 0, 0], "rotation": [0, 180, 0], "active": i == 0,
                       "components": [
                           {"type": "Animator", "controller": "content/animation/hero.controller.json",
                            "skeleton": "content/animation/humanoid.skeleton.json", "applyRootMotion": False},
                           {"type": "MannequinRenderer", "materials": hero_materials(i), "thickness": HERO_THICKNESS[i]}
                       ]})
        spots.append({"name": f"Spot{i}", "position": [x - 0.6, 1.45, -3.6], "rotation": [8, 10, 0]})
    # Each hero stands on his own lit pad in the dusk-coloured void: a floor under the whole row cost half of
    # the frame on a CPU rasteriser (it filled a third of the screen), more than the heroes and the UI together.
    stage = []
    for i in range(4):
        stage.append({"name": f"Pad{i}", "position": [i * 4.0, 0.01, 0], "scale": [1.6, 0.04, 1.6],
                      "components": [{"type": "MeshRenderer", "mesh": "Cylinder", "color": TEAL[:3]}]})
        stage.append(blob_shadow(f"Shadow{i}", i * 4.0, HERO_THICKNESS[i]))
    rig = {"name": "CameraRig", "tag": "MainCamera", "position": [-0.6, 1.45, -3.6], "rotation": [8, 10, 0],
           # The stage's back wall is the camera's clear colour: a lit wall filling the view cost most of a
           # frame on a CPU rasteriser, and a flat backdrop needs no light.
           "components": [{"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.1, "farClipPlane": 100,
                           "clearFlags": "SolidColor", "backgroundColor": [0.16, 0.10, 0.22, 1]},
                          {"type": "AudioListener"}, {"type": "AudioSource"}, {
               "type": "CameraAnimMove", "MainCam": "@Spots/Spot0", "Positions": [f"@Spots/Spot{i}" for i in range(4)],
               "buttonSound": CLICK, "GOList": [f"@Hero{i}" for i in range(4)], "Players_Price": HERO_PRICES,
               "Total_Currency": "@Shop/Panel/Money#Text", "Player_Price_Text": "@Shop/Panel/Price#Text",
               "buy_Button": "@Shop/Panel/Buy", "LockButton": "@Shop/Panel/Lock", "NextButton": "@Shop/Panel/Next",
               "Player_Selection_Panel": "@Shop/Panel", "Are_You_Sure": "@Shop/AreYouSure",
               "NoEnoughMoney": "@Shop/NoMoney", "leftarrow": "@Shop/Panel/Left#Button",
               "rightarrow": "@Shop/Panel/Right#Button", "speed": 3}]}
    panel = obj("Panel", [fill()], [
        label("Heading", "Choose your hero", at(0, 36, 800, 56, anchor=(0.5, 0), pivot=(0.5, 0)), 40),
        obj("MoneyCard", [at(-40, 36, 220, 56, anchor=(1, 0)), image(PANEL, panel=True)]),
        label("Money", "$0", at(-40, 36, 220, 56, anchor=(1, 0)), 30, AMBER),
        button("Left", "<", at(60, 0, 90, 90, anchor=(0, 0.5)), [call(c, "Left_Pressed")], size=60),
        button("Right", ">", at(-60, 0, 90, 90, anchor=(1, 0.5)), [call(c, "Right_Pressed")], size=60),
        obj("Lock", [at(0, -150, 200, 44, anchor=(0.5, 1)), image([0.04, 0.05, 0.07, 0.85], panel=True)],
            [label("Label", "NOT OWNED", fill(), 20, MUTED)], active=False),
        label("Price", "$0", at(0, -112, 300, 40, anchor=(0.5, 1)), 32, AMBER),
        button("Buy", "Buy", at(-130, -40, 240, 64, anchor=(0.5, 1)), [call(c, "onBuyButtonPressed")], style="Primary",
               active=False),
        button("Next", "Play with this hero", at(150, -40, 320, 64, anchor=(0.5, 1)), [call(c, "ButtonNexLevel")],
               style="Primary"),
        button("Back", "Back", at(40, -40, 180, 60, anchor=(0, 1)), [call(c, "OnBack")], style="Quiet", cancel=True),
    ])
    sure = modal("AreYouSureCanvas", "Buy this hero?", "The price is taken from your money. The hero stays yours.", [
        button("No", "Not now", at(-130, -44, 220, 64, anchor=(0.5, 1)), [call(c, "onNoButtonPressed")], cancel=True),
        button("Yes", "Buy", at(130, -44, 220, 64, anchor=(0.5, 1)), [call(c, "onYesButtonPressed")], style="Primary")])
    sure_obj = obj("AreYouSure", [fill()], sure["children"], active=False)
    no_money = obj("NoMoney", [at(0, 120, 520, 80), image([0.86, 0.27, 0.25, 0.95], panel=True)],
                   [label("Label", "Not enough money yet: win levels to earn more", fill(), 22)], active=False)
    shop = canvas("Shop", [panel, sure_obj, no_money])
    env = {"name": "Environment", "components": [{"type": "RenderSettings", "environment": {
        "skyTopColor": [0.10, 0.09, 0.22], "skyHorizonColor": [0.95, 0.55, 0.28], "groundColor": [0.1, 0.1, 0.12],
        "ambientIntensity": 0.8, "fog": False}}]}
    sun = {"name": "Sun", "position": [0, 10, 0], "rotation": [40, 20, 0],
           "components": [{"type": "Light", "color": [1.0, 0.85, 0.7], "intensity": 1.1, "shadows": False}]}
    spots_root = {"name": "Spots", "children": spots}
    write("HeroSelection", [ads(), env, sun] + stage + heroes + [spots_root, rig, shop])


if __name__ == "__main__":
    write_json(BACKDROP, backdrop_template())
    write_json(OPTIONS, options_template())
    splash()
    main_menu()
    start_menu()
    level_buttons()
    hero_selection()
