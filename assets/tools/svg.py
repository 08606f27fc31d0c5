"""Small helpers that write SVG documents in design units.

Every picture of the game is drawn in design units (the 720-wide layout) and rendered at twice that
size, so the SVG view box is the design size and the PNG is 2x.
"""
from xml.sax.saxutils import escape

FONT = "Comfortaa"


def rgb(c, a=None):
    """'#rrggbb' from an (r, g, b) tuple or pass a string through."""
    if isinstance(c, str):
        return c
    return "#%02x%02x%02x" % tuple(int(round(v)) for v in c[:3])


def mix(a, b, t):
    """Linear blend of two (r, g, b) colours."""
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, f):
    """Darken (f < 1) or lighten (f > 1, towards white) a colour."""
    if f <= 1:
        return tuple(v * f for v in c)
    t = f - 1
    return tuple(v + (255 - v) * t for v in c)


class Svg:
    """An SVG document of w x h design units with a defs section and a body."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, prefix="d"):
        self._n += 1
        return "%s%d" % (prefix, self._n)

    def add(self, *items):
        self.body.extend(items)
        return self

    # -- paint servers -------------------------------------------------------------------------------------
    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox", extra=""):
        gid = self.uid("lg")
        st = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>'
                     % (o, rgb(c), (a if a is not None else 1)) for o, c, *rest in stops
                     for a in [rest[0] if rest else None])
        self.defs.append('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g" gradientUnits="%s" %s>%s'
                         '</linearGradient>' % (gid, x1, y1, x2, y2, units, extra, st))
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox", extra=""):
        gid = self.uid("rg")
        st = "".join('<stop offset="%g" stop-color="%s" stop-opacity="%g"/>'
                     % (o, rgb(c), (a if a is not None else 1)) for o, c, *rest in stops
                     for a in [rest[0] if rest else None])
        f = ""
        if fx is not None:
            f = ' fx="%g" fy="%g"' % (fx, fy)
        self.defs.append('<radialGradient id="%s" cx="%g" cy="%g" r="%g"%s gradientUnits="%s" %s>%s'
                         '</radialGradient>' % (gid, cx, cy, r, f, units, extra, st))
        return "url(#%s)" % gid

    # -- filters -------------------------------------------------------------------------------------------
    def blur(self, std, pad=0.5):
        fid = self.uid("fb")
        self.defs.append('<filter id="%s" x="-%g" y="-%g" width="%g" height="%g">'
                         '<feGaussianBlur stdDeviation="%g"/></filter>' % (fid, pad, pad, 1 + 2 * pad, 1 + 2 * pad, std))
        return "url(#%s)" % fid

    def drop_shadow(self, dx, dy, std, color=(0, 0, 0), opacity=0.35, pad=0.4):
        fid = self.uid("fs")
        self.defs.append(
            '<filter id="%s" x="-%g" y="-%g" width="%g" height="%g">'
            '<feGaussianBlur in="SourceAlpha" stdDeviation="%g"/>'
            '<feOffset dx="%g" dy="%g" result="o"/>'
            '<feFlood flood-color="%s" flood-opacity="%g"/>'
            '<feComposite in2="o" operator="in"/>'
            '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
            % (fid, pad, pad, 1 + 2 * pad, 1 + 2 * pad, std, dx, dy, rgb(color), opacity))
        return "url(#%s)" % fid

    def outline_glow(self, std, color=(255, 255, 255), opacity=1.0, spread=1.0, pad=0.5):
        """A soft halo of the shape's alpha behind the shape."""
        fid = self.uid("fg")
        self.defs.append(
            '<filter id="%s" x="-%g" y="-%g" width="%g" height="%g">'
            '<feMorphology in="SourceAlpha" operator="dilate" radius="%g" result="d"/>'
            '<feGaussianBlur in="d" stdDeviation="%g" result="b"/>'
            '<feFlood flood-color="%s" flood-opacity="%g"/>'
            '<feComposite in2="b" operator="in"/>'
            '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
            % (fid, pad, pad, 1 + 2 * pad, 1 + 2 * pad, spread, std, rgb(color), opacity))
        return "url(#%s)" % fid

    def grain(self, freq, opacity, seed=3, tile=None, color=(0, 0, 0)):
        """Fine noise grain over the shape it is applied to; stitched when tile (w, h) is given."""
        fid = self.uid("fn")
        stitch = ' stitchTiles="stitch"' if tile else ""
        self.defs.append(
            '<filter id="%s" x="0" y="0" width="1" height="1" filterUnits="objectBoundingBox">'
            '<feTurbulence type="fractalNoise" baseFrequency="%g" numOctaves="3" seed="%d"%s result="n"/>'
            '<feColorMatrix in="n" type="matrix" values="0 0 0 0 %g  0 0 0 0 %g  0 0 0 0 %g  0 0 0 %g 0" result="c"/>'
            '<feComposite in="c" in2="SourceGraphic" operator="in" result="g"/>'
            '<feMerge><feMergeNode in="SourceGraphic"/><feMergeNode in="g"/></feMerge></filter>'
            % (fid, freq, seed, stitch, color[0] / 255, color[1] / 255, color[2] / 255, opacity * 2))
        return "url(#%s)" % fid

    def clip(self, inner):
        cid = self.uid("cp")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, inner))
        return "url(#%s)" % cid

    def mask(self, inner, x=0, y=0, w=None, h=None):
        mid = self.uid("mk")
        w = self.w if w is None else w
        h = self.h if h is None else h
        self.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="%g" y="%g" width="%g" height="%g">%s</mask>'
                         % (mid, x, y, w, h, inner))
        return "url(#%s)" % mid

    def symbol(self, inner):
        sid = self.uid("sy")
        self.defs.append('<g id="%s">%s</g>' % (sid, inner))
        return sid

    def to_string(self, px_scale=2):
        return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'width="%g" height="%g" viewBox="0 0 %g %g"><defs>%s</defs>%s</svg>'
                % (self.w * px_scale, self.h * px_scale, self.w, self.h, "".join(self.defs), "".join(self.body)))


# -- shape snippets ---------------------------------------------------------------------------------------------

def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, tuple):
            v = rgb(v)
        out.append('%s="%s"' % (k, v))
    return " ".join(out)


def rect(x, y, w, h, r=0, **kw):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" ry="%g" %s/>' % (x, y, w, h, r, r, attrs(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%g" cy="%g" r="%g" %s/>' % (cx, cy, r, attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" %s/>' % (cx, cy, rx, ry, attrs(**kw))


def path(d, **kw):
    return '<path d="%s" %s/>' % (d, attrs(**kw))


def poly(points, closed=True, **kw):
    pts = " ".join("%g,%g" % p for p in points)
    tag = "polygon" if closed else "polyline"
    return '<%s points="%s" %s/>' % (tag, pts, attrs(**kw))


def line(x1, y1, x2, y2, **kw):
    return '<line x1="%g" y1="%g" x2="%g" y2="%g" %s/>' % (x1, y1, x2, y2, attrs(**kw))


def group(inner, **kw):
    if isinstance(inner, (list, tuple)):
        inner = "".join(inner)
    return "<g %s>%s</g>" % (attrs(**kw), inner)


def text(x, y, s, size, fill=(0, 0, 0), anchor="middle", weight="bold", family=FONT, **kw):
    return ('<text x="%g" y="%g" font-family="%s" font-weight="%s" font-size="%g" text-anchor="%s" fill="%s" %s>%s</text>'
            % (x, y, family, weight, size, anchor, rgb(fill), attrs(**kw), escape(s)))


def use(sid, x=0, y=0, scale=1.0, rotate=0, **kw):
    tr = "translate(%g %g)" % (x, y)
    if rotate:
        tr += " rotate(%g)" % rotate
    if scale != 1.0:
        if isinstance(scale, tuple):
            tr += " scale(%g %g)" % scale
        else:
            tr += " scale(%g)" % scale
    return '<use xlink:href="#%s" transform="%s" %s/>' % (sid, tr, attrs(**kw))


def smooth_path(points, closed=False, tension=0.5):
    """Catmull-Rom spline through points as an SVG path (cubic Bezier segments)."""
    pts = list(points)
    if closed:
        pts = [pts[-1]] + pts + [pts[0], pts[1]]
    else:
        pts = [pts[0]] + pts + [pts[-1]]
    d = "M%g,%g" % pts[1]
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d += " C%g,%g %g,%g %g,%g" % (c1 + c2 + p2)
    if closed:
        d += " Z"
    return d


def embed(svg_doc, x, y, w, h, prefix):
    """Nests a whole SVG document (from Svg.to_string) at (x, y) with size w x h; ids get a prefix."""
    import re
    body = re.sub(r'\bid="([^"]+)"', lambda m: 'id="%s_%s"' % (prefix, m.group(1)), svg_doc)
    body = re.sub(r'url\(#([^)]+)\)', lambda m: 'url(#%s_%s)' % (prefix, m.group(1)), body)
    body = re.sub(r'xlink:href="#([^"]+)"', lambda m: 'xlink:href="#%s_%s"' % (prefix, m.group(1)), body)
    vb = re.search(r'viewBox="([^"]+)"', body).group(1)
    inner = body[body.index(">") + 1: body.rindex("</svg>")]
    return '<svg x="%g" y="%g" width="%g" height="%g" viewBox="%s" overflow="visible">%s</svg>' % (x, y, w, h, vb, inner)
