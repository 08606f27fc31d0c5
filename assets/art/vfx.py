"""The four foundation bursts (res/vfx/VFX_AddCard_<Suit>.plist): particle definitions in our property-list
layout. Keys and meanings are listed in assets/README.md."""

SUIT_FRAMES = {"Heart": "Heart_L.png", "Club": "Club_L.png", "Diamond": "Diamond_L.png", "Spade": "Spade_L.png"}

# A short eruption: every particle is born at once, rides the edge of the foundation's outline as the
# outline grows, turns a little, shrinks and fades out.
BASE = [
    ("emitterMode", "integer", 1),          # 0 gravity, 1 radius
    ("maxParticles", "integer", 16),
    ("duration", "real", 0.1),               # seconds of emission; -1 emits for ever
    ("emissionRate", "real", 200.0),         # particles per second
    ("particleLifespan", "real", 0.8),
    ("particleLifespanVariance", "real", 0.2),
    ("angle", "real", 90.0),
    ("angleVariance", "real", 180.0),
    ("startRadius", "real", 0.0),
    ("startRadiusVariance", "real", 0.0),
    ("endRadius", "real", 12.0),             # radius change drives the growth of the emission rectangle
    ("endRadiusVariance", "real", 4.0),
    ("rotatePerSecond", "real", 40.0),
    ("rotatePerSecondVariance", "real", 25.0),
    ("speed", "real", 0.0),
    ("speedVariance", "real", 0.0),
    ("gravityX", "real", 0.0),
    ("gravityY", "real", 0.0),
    ("radialAcceleration", "real", 0.0),
    ("radialAccelVariance", "real", 0.0),
    ("tangentialAcceleration", "real", 0.0),
    ("tangentialAccelVariance", "real", 0.0),
    ("rotationIsDir", "integer", 0),
    ("sourcePositionVariancex", "real", 0.0),
    ("sourcePositionVariancey", "real", 0.0),
    ("startParticleSize", "real", 34.0),
    ("startParticleSizeVariance", "real", 8.0),
    ("finishParticleSize", "real", 14.0),
    ("finishParticleSizeVariance", "real", 4.0),
    ("rotationStart", "real", 0.0),
    ("rotationStartVariance", "real", 30.0),
    ("rotationEnd", "real", 0.0),
    ("rotationEndVariance", "real", 150.0),
    ("startColorRed", "real", 1.0), ("startColorGreen", "real", 1.0), ("startColorBlue", "real", 1.0),
    ("startColorAlpha", "real", 1.0),
    ("startColorVarianceRed", "real", 0.0), ("startColorVarianceGreen", "real", 0.0),
    ("startColorVarianceBlue", "real", 0.0), ("startColorVarianceAlpha", "real", 0.0),
    ("finishColorRed", "real", 1.0), ("finishColorGreen", "real", 1.0), ("finishColorBlue", "real", 1.0),
    ("finishColorAlpha", "real", 0.0),
    ("finishColorVarianceRed", "real", 0.0), ("finishColorVarianceGreen", "real", 0.0),
    ("finishColorVarianceBlue", "real", 0.0), ("finishColorVarianceAlpha", "real", 0.0),
    ("blendFuncSource", "integer", 770),     # GL_SRC_ALPHA
    ("blendFuncDestination", "integer", 771),  # GL_ONE_MINUS_SRC_ALPHA
    ("positionType", "integer", 0),          # 0 free, 1 relative, 2 grouped
    ("yCoordFlipped", "integer", 1),
]


def plist(suit):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>']
    items = list(BASE) + [("textureSheet", "string", "res/card/cards.plist"),
                          ("textureFrameName", "string", SUIT_FRAMES[suit])]
    for key, kind, value in sorted(items):
        out.append("    <key>%s</key>" % key)
        if kind == "integer":
            out.append("    <integer>%d</integer>" % value)
        elif kind == "real":
            out.append("    <real>%s</real>" % repr(float(value)))
        else:
            out.append("    <string>%s</string>" % value)
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out)


def pictures():
    return []


def text_files():
    return [("vfx/VFX_AddCard_%s.plist" % suit, plist(suit)) for suit in SUIT_FRAMES]
