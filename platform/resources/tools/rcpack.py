#!/usr/bin/env python3
"""Compiles resource sources (an .rc-like text) into a resource pack.

    rcpack.py -o OUT [-I DIR]... [--reference SRC]... [--depfile FILE] SRC...

Every source is UTF-8 text with these statements (// and /* */ comments):

    #define NAME value              symbolic ids, usable wherever a number is
    STRINGTABLE BEGIN id "text" ... END
    id MENU BEGIN items END         items: MENUITEM "text", id [, flags]
                                           MENUITEM SEPARATOR
                                           POPUP "text" [, flags] BEGIN items END
                                    flags: CHECKED GRAYED INACTIVE MENUBREAK
                                           MENUBARBREAK HELP
    id DIALOGEX x, y, cx, cy        then STYLE, EXSTYLE, CAPTION, FONT, MENU,
                                    CLASS lines and BEGIN controls END
    id BITMAP "file.bmp"            also ICON, CURSOR, RCDATA, and any other type
    id ANIGIF "file.gif"            name ("ANIGIF", "WAVE", ...) as a custom type

Texts take the C escapes \\n \\t \\r \\\\ \\" \\xHHHH and "" for a quote. Files
are looked up beside the source, then in each -I folder.

With --reference, the pack must hold every string id and every menu of the
reference sources, with the same printf conversions in each text and the
same menu layout (pop-ups, separators and command ids); otherwise the
compiler reports every hole and fails.
"""

import argparse
import os
import re
import struct
import sys

# ---- constants --------------------------------------------------------------

CONSTANTS = {
    # window styles
    "WS_OVERLAPPED": 0, "WS_POPUP": 0x80000000, "WS_CHILD": 0x40000000, "WS_MINIMIZE": 0x20000000,
    "WS_VISIBLE": 0x10000000, "WS_DISABLED": 0x08000000, "WS_CLIPSIBLINGS": 0x04000000,
    "WS_CLIPCHILDREN": 0x02000000, "WS_MAXIMIZE": 0x01000000, "WS_CAPTION": 0x00C00000,
    "WS_BORDER": 0x00800000, "WS_DLGFRAME": 0x00400000, "WS_VSCROLL": 0x00200000,
    "WS_HSCROLL": 0x00100000, "WS_SYSMENU": 0x00080000, "WS_THICKFRAME": 0x00040000,
    "WS_GROUP": 0x00020000, "WS_TABSTOP": 0x00010000, "WS_MINIMIZEBOX": 0x00020000,
    "WS_MAXIMIZEBOX": 0x00010000,
    # dialog styles
    "DS_ABSALIGN": 0x01, "DS_SYSMODAL": 0x02, "DS_3DLOOK": 0x04, "DS_FIXEDSYS": 0x08,
    "DS_NOFAILCREATE": 0x10, "DS_LOCALEDIT": 0x20, "DS_SETFONT": 0x40, "DS_MODALFRAME": 0x80,
    "DS_NOIDLEMSG": 0x100, "DS_SETFOREGROUND": 0x200, "DS_CONTROL": 0x400, "DS_CENTER": 0x800,
    "DS_CENTERMOUSE": 0x1000, "DS_CONTEXTHELP": 0x2000, "DS_SHELLFONT": 0x48,
    # extended styles
    "WS_EX_DLGMODALFRAME": 0x1, "WS_EX_NOPARENTNOTIFY": 0x4, "WS_EX_TOPMOST": 0x8,
    "WS_EX_ACCEPTFILES": 0x10, "WS_EX_TRANSPARENT": 0x20, "WS_EX_MDICHILD": 0x40,
    "WS_EX_TOOLWINDOW": 0x80, "WS_EX_WINDOWEDGE": 0x100, "WS_EX_CLIENTEDGE": 0x200,
    "WS_EX_CONTEXTHELP": 0x400, "WS_EX_RIGHT": 0x1000, "WS_EX_RTLREADING": 0x2000,
    "WS_EX_LEFTSCROLLBAR": 0x4000, "WS_EX_CONTROLPARENT": 0x10000, "WS_EX_STATICEDGE": 0x20000,
    "WS_EX_APPWINDOW": 0x40000, "WS_EX_LAYERED": 0x80000, "WS_EX_NOACTIVATE": 0x08000000,
    # statics
    "SS_LEFT": 0, "SS_CENTER": 1, "SS_RIGHT": 2, "SS_ICON": 3, "SS_BLACKRECT": 4, "SS_GRAYRECT": 5,
    "SS_WHITERECT": 6, "SS_BLACKFRAME": 7, "SS_GRAYFRAME": 8, "SS_WHITEFRAME": 9, "SS_SIMPLE": 0xB,
    "SS_LEFTNOWORDWRAP": 0xC, "SS_OWNERDRAW": 0xD, "SS_BITMAP": 0xE, "SS_ETCHEDHORZ": 0x10,
    "SS_ETCHEDVERT": 0x11, "SS_ETCHEDFRAME": 0x12, "SS_NOPREFIX": 0x80, "SS_NOTIFY": 0x100,
    "SS_CENTERIMAGE": 0x200, "SS_REALSIZEIMAGE": 0x800, "SS_SUNKEN": 0x1000,
    "SS_ENDELLIPSIS": 0x4000, "SS_PATHELLIPSIS": 0x8000, "SS_WORDELLIPSIS": 0xC000,
    # buttons
    "BS_PUSHBUTTON": 0, "BS_DEFPUSHBUTTON": 1, "BS_CHECKBOX": 2, "BS_AUTOCHECKBOX": 3,
    "BS_RADIOBUTTON": 4, "BS_3STATE": 5, "BS_AUTO3STATE": 6, "BS_GROUPBOX": 7, "BS_USERBUTTON": 8,
    "BS_AUTORADIOBUTTON": 9, "BS_OWNERDRAW": 0xB, "BS_LEFTTEXT": 0x20, "BS_ICON": 0x40,
    "BS_BITMAP": 0x80, "BS_LEFT": 0x100, "BS_RIGHT": 0x200, "BS_CENTER": 0x300, "BS_TOP": 0x400,
    "BS_BOTTOM": 0x800, "BS_VCENTER": 0xC00, "BS_PUSHLIKE": 0x1000, "BS_MULTILINE": 0x2000,
    "BS_NOTIFY": 0x4000, "BS_FLAT": 0x8000,
    # edits
    "ES_LEFT": 0, "ES_CENTER": 1, "ES_RIGHT": 2, "ES_MULTILINE": 4, "ES_UPPERCASE": 8,
    "ES_LOWERCASE": 0x10, "ES_PASSWORD": 0x20, "ES_AUTOVSCROLL": 0x40, "ES_AUTOHSCROLL": 0x80,
    "ES_NOHIDESEL": 0x100, "ES_OEMCONVERT": 0x400, "ES_READONLY": 0x800, "ES_WANTRETURN": 0x1000,
    "ES_NUMBER": 0x2000,
    # list and combo boxes, scroll bars
    "LBS_NOTIFY": 1, "LBS_SORT": 2, "LBS_NOREDRAW": 4, "LBS_MULTIPLESEL": 8,
    "LBS_OWNERDRAWFIXED": 0x10, "LBS_OWNERDRAWVARIABLE": 0x20, "LBS_HASSTRINGS": 0x40,
    "LBS_USETABSTOPS": 0x80, "LBS_NOINTEGRALHEIGHT": 0x100, "LBS_MULTICOLUMN": 0x200,
    "LBS_WANTKEYBOARDINPUT": 0x400, "LBS_EXTENDEDSEL": 0x800, "LBS_DISABLENOSCROLL": 0x1000,
    "LBS_NOSEL": 0x4000,
    "CBS_SIMPLE": 1, "CBS_DROPDOWN": 2, "CBS_DROPDOWNLIST": 3, "CBS_OWNERDRAWFIXED": 0x10,
    "CBS_OWNERDRAWVARIABLE": 0x20, "CBS_AUTOHSCROLL": 0x40, "CBS_OEMCONVERT": 0x80, "CBS_SORT": 0x100,
    "CBS_HASSTRINGS": 0x200, "CBS_NOINTEGRALHEIGHT": 0x400, "CBS_DISABLENOSCROLL": 0x800,
    "CBS_UPPERCASE": 0x2000, "CBS_LOWERCASE": 0x4000,
    "SBS_HORZ": 0, "SBS_VERT": 1,
    # common controls
    "LVS_ICON": 0, "LVS_REPORT": 1, "LVS_SMALLICON": 2, "LVS_LIST": 3, "LVS_SINGLESEL": 4,
    "LVS_SHOWSELALWAYS": 8, "LVS_SORTASCENDING": 0x10, "LVS_SORTDESCENDING": 0x20,
    "LVS_SHAREIMAGELISTS": 0x40, "LVS_NOLABELWRAP": 0x80, "LVS_AUTOARRANGE": 0x100,
    "LVS_EDITLABELS": 0x200, "LVS_OWNERDRAWFIXED": 0x400, "LVS_ALIGNLEFT": 0x800,
    "LVS_OWNERDATA": 0x1000, "LVS_NOSCROLL": 0x2000, "LVS_NOCOLUMNHEADER": 0x4000,
    "LVS_NOSORTHEADER": 0x8000,
    "TVS_HASBUTTONS": 1, "TVS_HASLINES": 2, "TVS_LINESATROOT": 4, "TVS_EDITLABELS": 8,
    "TVS_DISABLEDRAGDROP": 0x10, "TVS_SHOWSELALWAYS": 0x20, "TVS_RTLREADING": 0x40,
    "TVS_NOTOOLTIPS": 0x80, "TVS_CHECKBOXES": 0x100, "TVS_TRACKSELECT": 0x200,
    "TVS_SINGLEEXPAND": 0x400, "TVS_INFOTIP": 0x800, "TVS_FULLROWSELECT": 0x1000,
    "TVS_NOSCROLL": 0x2000, "TVS_NONEVENHEIGHT": 0x4000, "TVS_NOHSCROLL": 0x8000,
    "TBS_AUTOTICKS": 1, "TBS_HORZ": 0, "TBS_VERT": 2, "TBS_TOP": 4, "TBS_BOTTOM": 0, "TBS_LEFT": 4,
    "TBS_RIGHT": 0, "TBS_BOTH": 8, "TBS_NOTICKS": 0x10, "TBS_ENABLESELRANGE": 0x20,
    "TBS_FIXEDLENGTH": 0x40, "TBS_NOTHUMB": 0x80, "TBS_TOOLTIPS": 0x100,
    "PBS_SMOOTH": 1, "PBS_VERTICAL": 4,
    "UDS_WRAP": 1, "UDS_SETBUDDYINT": 2, "UDS_ALIGNRIGHT": 4, "UDS_ALIGNLEFT": 8, "UDS_AUTOBUDDY": 0x10,
    "UDS_ARROWKEYS": 0x20, "UDS_HORZ": 0x40, "UDS_NOTHOUSANDS": 0x80,
    # dialog command ids
    "IDOK": 1, "IDCANCEL": 2, "IDABORT": 3, "IDRETRY": 4, "IDIGNORE": 5, "IDYES": 6, "IDNO": 7,
    "IDCLOSE": 8, "IDHELP": 9, "IDC_STATIC": -1,
}

MF = {"GRAYED": 0x1, "INACTIVE": 0x2, "CHECKED": 0x8, "POPUP": 0x10, "MENUBARBREAK": 0x20,
      "MENUBREAK": 0x40, "END": 0x80, "HELP": 0x4000}

TYPES = {"CURSOR": 1, "BITMAP": 2, "ICON": 3, "MENU": 4, "DIALOG": 5, "STRING": 6, "RCDATA": 10,
         "GROUP_CURSOR": 12, "GROUP_ICON": 14}

CLASSES = {"button": "Button", "edit": "Edit", "static": "Static", "listbox": "ListBox",
           "scrollbar": "ScrollBar", "combobox": "ComboBox"}

WS_CHILD, WS_VISIBLE, WS_TABSTOP, WS_GROUP, WS_BORDER = 0x40000000, 0x10000000, 0x10000, 0x20000, 0x800000

# Shorthand controls: (class, default style, has text)
SHORTHAND = {
    "LTEXT": ("Static", 0x0 | WS_GROUP, True),
    "CTEXT": ("Static", 0x1 | WS_GROUP, True),
    "RTEXT": ("Static", 0x2 | WS_GROUP, True),
    "PUSHBUTTON": ("Button", 0x0 | WS_TABSTOP, True),
    "DEFPUSHBUTTON": ("Button", 0x1 | WS_TABSTOP, True),
    "CHECKBOX": ("Button", 0x2 | WS_TABSTOP, True),
    "AUTOCHECKBOX": ("Button", 0x3 | WS_TABSTOP, True),
    "RADIOBUTTON": ("Button", 0x4, True),
    "STATE3": ("Button", 0x5 | WS_TABSTOP, True),
    "AUTO3STATE": ("Button", 0x6 | WS_TABSTOP, True),
    "GROUPBOX": ("Button", 0x7, True),
    "AUTORADIOBUTTON": ("Button", 0x9, True),
    "EDITTEXT": ("Edit", 0x0 | WS_BORDER | WS_TABSTOP, False),
    "COMBOBOX": ("ComboBox", 0x1 | WS_TABSTOP, False),
    "LISTBOX": ("ListBox", 0x1 | WS_BORDER, False),
    "SCROLLBAR": ("ScrollBar", 0x0, False),
}


class RcError(Exception):
    pass


# ---- lexer ------------------------------------------------------------------

TOKEN = re.compile(r"""
    (?P<ws>[ \t\r\n]+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<directive>^[ \t]*\#[^\n]*)
  | (?P<string>L?"(?:[^"\\\n]|\\.|"")*")
  | (?P<number>0[xX][0-9A-Fa-f]+[lLuU]*|\d+[lLuU]*)
  | (?P<ident>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<punct>[,|()+\-~&{}])
""", re.VERBOSE | re.DOTALL | re.MULTILINE)


def unescape(body, where):
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == '"' and i + 1 < len(body) and body[i + 1] == '"':
            out.append('"')
            i += 2
            continue
        if c != "\\":
            out.append(c)
            i += 1
            continue
        i += 1
        if i >= len(body):
            raise RcError(f"{where}: a text ends in a backslash")
        e = body[i]
        simple = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "\\": "\\", '"': '"', "'": "'", "0": "\0"}
        if e in "xX":
            m = re.match(r"[0-9A-Fa-f]{1,4}", body[i + 1:])
            if not m:
                raise RcError(f"{where}: \\x without hexadecimal digits")
            out.append(chr(int(m.group(0), 16)))
            i += 1 + len(m.group(0))
        elif e in simple:
            out.append(simple[e])
            i += 1
        else:
            raise RcError(f"{where}: unknown escape \\{e}")
    return "".join(out)


class Token:
    def __init__(self, kind, value, line, file):
        self.kind, self.value, self.line, self.file = kind, value, line, file

    def where(self):
        return f"{self.file}:{self.line}"

    def __repr__(self):
        return f"{self.kind}:{self.value!r}"


def tokenize(text, file, defines, include_dirs):
    tokens = []
    pos = 0
    line = 1
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            raise RcError(f"{file}:{line}: unexpected character {text[pos]!r}")
        kind = m.lastgroup
        value = m.group(kind)
        if kind == "directive":
            directive(value.strip(), file, line, defines, include_dirs)
        elif kind == "string":
            body = value[2:-1] if value.startswith("L") else value[1:-1]
            tokens.append(Token("str", unescape(body, f"{file}:{line}"), line, file))
        elif kind == "number":
            tokens.append(Token("num", int(value.rstrip("lLuU"), 0), line, file))
        elif kind in ("ident", "punct"):
            tokens.append(Token(kind, value, line, file))
        line += value.count("\n")
        pos = m.end()
    return tokens


def directive(text, file, line, defines, include_dirs):
    m = re.match(r"#\s*define\s+([A-Za-z_][A-Za-z0-9_]*)\s+(.+)$", text)
    if m:
        toks = tokenize(m.group(2), file, defines, include_dirs)
        p = Parser(toks, defines, os.path.dirname(file), include_dirs)
        defines[m.group(1)] = p.expr()
        return
    m = re.match(r'#\s*include\s+"([^"]+)"', text)
    if m:
        path = find_file(m.group(1), os.path.dirname(file), include_dirs, f"{file}:{line}")
        with open(path, encoding="utf-8") as f:
            tokenize(f.read(), path, defines, include_dirs)  # only its #defines count
        return
    if re.match(r"#\s*pragma\b", text):
        return
    raise RcError(f"{file}:{line}: unsupported directive {text}")


def find_file(name, base, include_dirs, where):
    for d in [base] + list(include_dirs):
        p = os.path.join(d, name)
        if os.path.isfile(p):
            return p
    raise RcError(f"{where}: file not found: {name}")


# ---- parser -----------------------------------------------------------------

class Resources:
    def __init__(self):
        self.strings = {}   # id -> (text, where)
        self.menus = {}     # name -> (items, where)
        self.dialogs = {}   # name -> (dict, where)
        self.others = {}    # (type, name) -> (bytes, where)
        self.files = set()

    def claim(self, table, key, value, where, what):
        if key in table:
            raise RcError(f"{where}: {what} {key} already defined at {table[key][1]}")
        table[key] = (value, where)


class Parser:
    def __init__(self, tokens, defines, base, include_dirs, res=None):
        self.t = tokens
        self.i = 0
        self.defines = defines
        self.base = base
        self.include_dirs = include_dirs
        self.res = res

    # -- helpers
    def peek(self, k=0):
        return self.t[self.i + k] if self.i + k < len(self.t) else None

    def next(self):
        tok = self.peek()
        if tok is None:
            last = self.t[-1] if self.t else None
            raise RcError(f"{last.where() if last else '?'}: unexpected end of file")
        self.i += 1
        return tok

    def is_word(self, *words, k=0):
        tok = self.peek(k)
        return tok is not None and tok.kind == "ident" and tok.value.upper() in words

    def is_punct(self, p, k=0):
        tok = self.peek(k)
        return tok is not None and tok.kind == "punct" and tok.value == p

    def expect_punct(self, p):
        tok = self.next()
        if tok.kind != "punct" or tok.value != p:
            raise RcError(f"{tok.where()}: expected '{p}', found {tok.value!r}")

    def comma(self):
        if self.is_punct(","):
            self.next()

    def begin(self):
        tok = self.next()
        if not ((tok.kind == "ident" and tok.value.upper() == "BEGIN") or (tok.kind == "punct" and tok.value == "{")):
            raise RcError(f"{tok.where()}: expected BEGIN, found {tok.value!r}")

    def at_end(self):
        return self.is_word("END") or self.is_punct("}")

    def end(self):
        self.next()

    def string(self):
        tok = self.next()
        if tok.kind != "str":
            raise RcError(f"{tok.where()}: expected a text, found {tok.value!r}")
        return tok.value

    # -- expressions: | + - & of terms; NOT term clears bits (styles only)
    def expr(self):
        value, _ = self.style_expr()
        return value

    def style_expr(self):
        value, clear = self.term()
        while self.is_punct("|") or self.is_punct("+") or self.is_punct("-") or self.is_punct("&"):
            op = self.next().value
            v, c = self.term()
            clear |= c
            if op == "|":
                value |= v
            elif op == "+":
                value += v
            elif op == "-":
                value -= v
            else:
                value &= v
        return value, clear

    def term(self):
        tok = self.next()
        if tok.kind == "num":
            return tok.value, 0
        if tok.kind == "punct" and tok.value == "(":
            v, c = self.style_expr()
            self.expect_punct(")")
            return v, c
        if tok.kind == "punct" and tok.value == "-":
            v, _ = self.term()
            return -v, 0
        if tok.kind == "punct" and tok.value == "~":
            v, _ = self.term()
            return ~v, 0
        if tok.kind == "ident":
            if tok.value.upper() == "NOT":
                v, _ = self.term()
                return 0, v
            if tok.value in self.defines:
                return self.defines[tok.value], 0
            if tok.value in CONSTANTS:
                return CONSTANTS[tok.value], 0
            raise RcError(f"{tok.where()}: unknown symbol {tok.value}")
        raise RcError(f"{tok.where()}: expected a number, found {tok.value!r}")

    def number_is_next(self):
        tok = self.peek()
        return tok is not None and (tok.kind == "num" or tok.kind == "punct" and tok.value in "(-~" or
                                    tok.kind == "ident" and (tok.value in self.defines or tok.value in CONSTANTS))

    # A resource name: a number (or symbol) or a text.
    def name(self):
        tok = self.peek()
        if tok.kind == "str":
            self.next()
            return tok.value.upper()
        if tok.kind == "ident" and tok.value not in self.defines and tok.value not in CONSTANTS:
            self.next()
            return tok.value.upper()
        v = self.expr()
        if not 0 <= v <= 0xFFFF:
            raise RcError(f"{tok.where()}: resource id {v} out of range")
        return v

    # -- statements
    def parse(self):
        while self.peek() is not None:
            if self.is_word("STRINGTABLE"):
                self.stringtable()
            elif self.is_word("LANGUAGE"):
                self.next()
                self.expr()
                self.comma()
                self.expr()
            else:
                self.resource()

    def stringtable(self):
        self.next()
        while not (self.is_word("BEGIN") or self.is_punct("{")):
            self.next()  # options such as LANGUAGE are accepted and ignored
        self.begin()
        while not self.at_end():
            tok = self.peek()
            sid = self.expr()
            self.comma()
            text = self.string()
            if not 0 <= sid <= 0xFFFF:
                raise RcError(f"{tok.where()}: string id {sid} out of range")
            if text == "":
                raise RcError(f"{tok.where()}: string {sid} is empty")
            self.res.claim(self.res.strings, sid, text, tok.where(), "string")
        self.end()

    def resource(self):
        start = self.peek()
        name = self.name()
        tok = self.next()
        if tok.kind == "str":
            rtype = tok.value.upper()
        elif tok.kind == "num":
            rtype = tok.value
        else:
            rtype = tok.value.upper()
        where = start.where()
        if rtype == "MENU":
            self.res.claim(self.res.menus, name, self.menu(), where, "menu")
        elif rtype in ("DIALOG", "DIALOGEX"):
            self.res.claim(self.res.dialogs, name, self.dialog(), where, "dialog")
        else:
            ftok = self.next()
            if ftok.kind != "str":
                raise RcError(f"{ftok.where()}: expected a file name for {rtype} {name}")
            path = find_file(ftok.value, self.base, self.include_dirs, ftok.where())
            with open(path, "rb") as f:
                data = f.read()
            self.res.files.add(os.path.abspath(path))
            if rtype == "BITMAP":
                if data[:2] != b"BM" or len(data) < 54:
                    raise RcError(f"{ftok.where()}: {ftok.value} is not a bitmap file")
                data = data[14:]
                key = (TYPES["BITMAP"], name)
            elif rtype == "ICON":
                key = (TYPES["GROUP_ICON"], name)
            elif rtype == "CURSOR":
                key = (TYPES["GROUP_CURSOR"], name)
            elif rtype in TYPES:
                key = (TYPES[rtype], name)
            else:
                key = (rtype, name)
            self.res.claim(self.res.others, key, data, where, f"{rtype}")

    def menu_flags(self):
        flags = 0
        words = ("GRAYED", "INACTIVE", "CHECKED", "MENUBARBREAK", "MENUBREAK", "HELP")
        while (self.is_punct(",") and self.is_word(*words, k=1)) or self.is_word(*words):
            if self.is_punct(","):
                self.next()
                continue
            flags |= MF[self.next().value.upper()]
        return flags

    def menu(self):
        while not (self.is_word("BEGIN") or self.is_punct("{")):
            self.next()
        self.begin()
        items = self.menu_items()
        return items

    def menu_items(self):
        items = []
        while not self.at_end():
            tok = self.next()
            kw = tok.value.upper() if tok.kind == "ident" else None
            if kw == "MENUITEM":
                if self.is_word("SEPARATOR"):
                    self.next()
                    items.append({"flags": 0, "id": 0, "text": "", "items": None})
                    continue
                text = self.string()
                self.comma()
                mid = self.expr()
                flags = self.menu_flags()
                if not 0 < mid <= 0xFFFF:
                    raise RcError(f"{tok.where()}: menu command id {mid} out of range")
                items.append({"flags": flags, "id": mid, "text": text, "items": None})
            elif kw == "POPUP":
                text = self.string()
                flags = self.menu_flags()
                self.begin()
                sub = self.menu_items()
                if not sub:
                    raise RcError(f"{tok.where()}: pop-up {text!r} has no items")
                items.append({"flags": flags | MF["POPUP"], "id": 0, "text": text, "items": sub})
            else:
                raise RcError(f"{tok.where()}: expected MENUITEM or POPUP, found {tok.value!r}")
        self.end()
        return items

    def dialog(self):
        d = {"x": self.expr()}
        self.comma()
        d["y"] = self.expr()
        self.comma()
        d["cx"] = self.expr()
        self.comma()
        d["cy"] = self.expr()
        d["help"] = 0
        if self.is_punct(","):
            self.next()
            d["help"] = self.expr()
        style, style_clear, has_style = 0, 0, False
        d.update(exstyle=0, caption="", font=None, menu=0, cls="", controls=[])
        while not (self.is_word("BEGIN") or self.is_punct("{")):
            tok = self.next()
            kw = tok.value.upper() if tok.kind == "ident" else None
            if kw == "STYLE":
                style, style_clear = self.style_expr()
                has_style = True
            elif kw == "EXSTYLE":
                d["exstyle"] = self.expr()
            elif kw == "CAPTION":
                d["caption"] = self.string()
            elif kw == "FONT":
                size = self.expr()
                self.comma()
                face = self.string()
                weight = italic = charset = 0
                if self.is_punct(","):
                    self.next()
                    weight = self.expr()
                    if self.is_punct(","):
                        self.next()
                        italic = self.expr()
                        if self.is_punct(","):
                            self.next()
                            charset = self.expr()
                d["font"] = (size, weight, italic, charset, face)
            elif kw == "MENU":
                d["menu"] = self.name()
            elif kw == "CLASS":
                d["cls"] = self.string()
            elif kw in ("LANGUAGE",):
                self.expr()
                self.comma()
                self.expr()
            elif kw in ("CHARACTERISTICS", "VERSION"):
                self.expr()
            else:
                raise RcError(f"{tok.where()}: unexpected {tok.value!r} in a dialog header")
        if not has_style:
            style = 0x80000000 | 0x00800000 | 0x00080000  # WS_POPUP | WS_BORDER | WS_SYSMENU
        if d["caption"]:
            style |= 0x00C00000  # WS_CAPTION
        if d["font"]:
            style |= 0x40  # DS_SETFONT
        d["style"] = (style & ~style_clear) & 0xFFFFFFFF
        self.begin()
        while not self.at_end():
            d["controls"].append(self.control())
        self.end()
        return d

    def control_text(self):
        tok = self.peek()
        if tok.kind == "str":
            self.next()
            return tok.value
        return self.expr()  # a picture's resource id

    def control_tail(self, c, default_style):
        style, clear = 0, 0
        if self.is_punct(","):
            self.next()
            style, clear = self.style_expr()
        if self.is_punct(","):
            self.next()
            c["exstyle"] = self.expr()
        if self.is_punct(","):
            self.next()
            c["help"] = self.expr()
        c["style"] = ((default_style | style | WS_CHILD | WS_VISIBLE) & ~clear) & 0xFFFFFFFF

    def rect(self, c, size=True):
        c["x"] = self.expr()
        self.comma()
        c["y"] = self.expr()
        if size:
            self.comma()
            c["cx"] = self.expr()
            self.comma()
            c["cy"] = self.expr()

    def control(self):
        tok = self.next()
        kw = tok.value.upper() if tok.kind == "ident" else None
        c = {"exstyle": 0, "help": 0, "cx": 0, "cy": 0, "text": "", "where": tok.where()}
        if kw == "CONTROL":
            c["text"] = self.control_text()
            self.comma()
            c["id"] = self.expr()
            self.comma()
            ctok = self.next()
            if ctok.kind not in ("str", "ident"):
                raise RcError(f"{ctok.where()}: expected a class name")
            c["cls"] = CLASSES.get(ctok.value.lower(), ctok.value)
            self.comma()
            style, clear = self.style_expr()
            self.comma()
            self.rect(c)
            if self.is_punct(","):
                self.next()
                c["exstyle"] = self.expr()
            if self.is_punct(","):
                self.next()
                c["help"] = self.expr()
            c["style"] = ((style | WS_CHILD | WS_VISIBLE) & ~clear) & 0xFFFFFFFF
        elif kw in SHORTHAND:
            cls, default, has_text = SHORTHAND[kw]
            c["cls"] = cls
            if has_text:
                c["text"] = self.control_text()
                self.comma()
            c["id"] = self.expr()
            self.comma()
            self.rect(c)
            self.control_tail(c, default)
        elif kw == "ICON":
            c["cls"] = "Static"
            c["text"] = self.control_text()
            self.comma()
            c["id"] = self.expr()
            self.comma()
            self.rect(c, size=False)
            if self.is_punct(","):
                self.next()
                c["cx"] = self.expr()
                self.comma()
                c["cy"] = self.expr()
            self.control_tail(c, 0x3)  # SS_ICON
        else:
            raise RcError(f"{tok.where()}: unknown control statement {tok.value!r}")
        return c


def parse_sources(paths, include_dirs):
    res = Resources()
    defines = {}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        tokens = tokenize(text, path, defines, include_dirs)
        Parser(tokens, defines, os.path.dirname(os.path.abspath(path)), include_dirs, res).parse()
        res.files.add(os.path.abspath(path))
    return res


# ---- output -----------------------------------------------------------------

def enc_name(n):
    if isinstance(n, int):
        return struct.pack("<HH", 0xFFFF, n & 0xFFFF)
    u = n.encode("utf-16-le")
    return struct.pack("<H", len(u) // 2) + u


def enc_counted(s):
    u = s.encode("utf-16-le")
    if len(u) // 2 >= 0xFFFF:
        raise RcError("text too long")
    return struct.pack("<H", len(u) // 2) + u


def enc_sz(s):
    return s.encode("utf-16-le") + b"\0\0"


def string_blocks(strings):
    blocks = {}
    for sid, (text, _) in strings.items():
        blocks.setdefault(sid // 16 + 1, [""] * 16)[sid % 16] = text
    out = {}
    for b, texts in blocks.items():
        data = b""
        for t in texts:
            u = t.encode("utf-16-le")
            data += struct.pack("<H", len(u) // 2) + u
        out[b] = data
    return out


def menu_bytes(items):
    def level(items):
        data = b""
        for k, it in enumerate(items):
            flags = it["flags"] | (MF["END"] if k == len(items) - 1 else 0)
            if it["items"] is not None:
                data += struct.pack("<H", flags) + enc_sz(it["text"]) + level(it["items"])
            else:
                data += struct.pack("<HH", flags, it["id"]) + enc_sz(it["text"])
        return data
    return struct.pack("<HH", 0, 0) + (level(items) if items else b"")


def dialog_bytes(d):
    font = d["font"] or (0, 0, 0, 0, "")
    data = b"TDLG" + struct.pack("<H", 1)
    data += struct.pack("<III", d["help"] & 0xFFFFFFFF, d["exstyle"] & 0xFFFFFFFF, d["style"])
    data += struct.pack("<hhhh", d["x"], d["y"], d["cx"], d["cy"])
    data += enc_name(d["menu"]) + enc_counted(d["cls"]) + enc_counted(d["caption"])
    data += struct.pack("<HHBB", font[0], font[1], font[2], font[3]) + enc_counted(font[4])
    data += struct.pack("<H", len(d["controls"]))
    for c in d["controls"]:
        data += struct.pack("<III", c["help"] & 0xFFFFFFFF, c["exstyle"] & 0xFFFFFFFF, c["style"])
        data += struct.pack("<hhhh", c["x"], c["y"], c["cx"], c["cy"])
        data += struct.pack("<I", c["id"] & 0xFFFFFFFF) + enc_counted(c["cls"])
        text = c["text"]
        data += enc_name(text) if isinstance(text, int) else enc_counted(text)
    return data


def sort_key(key):
    t, n = key
    return (isinstance(t, str), t if isinstance(t, int) else 0, t if isinstance(t, str) else "",
            isinstance(n, str), n if isinstance(n, int) else 0, n if isinstance(n, str) else "")


def pack_bytes(res):
    entries = {}
    for b, data in string_blocks(res.strings).items():
        entries[(TYPES["STRING"], b)] = data
    for name, (items, _) in res.menus.items():
        entries[(TYPES["MENU"], name)] = menu_bytes(items)
    for name, (d, _) in res.dialogs.items():
        entries[(TYPES["DIALOG"], name)] = dialog_bytes(d)
    for key, (data, _) in res.others.items():
        entries[key] = data
    keys = sorted(entries, key=sort_key)
    head = b"TAVPACK1" + struct.pack("<I", len(keys))
    table = b""
    for t, n in keys:
        table += enc_name(t) + enc_name(n) + struct.pack("<HII", 0, 0, 0)
    offset = len(head) + len(table)
    table = b""
    blobs = b""
    for key in keys:
        pad = (-(offset + len(blobs))) % 8
        blobs += b"\0" * pad
        t, n = key
        table += enc_name(t) + enc_name(n) + struct.pack("<HII", 0, offset + len(blobs), len(entries[key]))
        blobs += entries[key]
    return head + table + blobs


# ---- reference check ----------------------------------------------------------

CONVERSION = re.compile(r"%(?:%|[-+ #0]*(?:\*|\d+)?(?:\.(?:\*|\d+))?(?:hh|h|ll|l|L|z|j|t|I64|I32|I)?[diouxXeEfgGaAcCsSpn])")


def conversions(text):
    return [c for c in CONVERSION.findall(text) if c != "%%"]


def menu_shape(items):
    return [(bool(it["items"] is not None), it["id"], menu_shape(it["items"]) if it["items"] else None,
             it["flags"] & ~MF["END"] & ~0x3 & ~0x8) for it in items]


def check_against(res, ref, label):
    problems = []
    for sid in sorted(ref.strings):
        if sid not in res.strings:
            problems.append(f"{label}: string {sid} is missing ({ref.strings[sid][1]})")
            continue
        want, got = conversions(ref.strings[sid][0]), conversions(res.strings[sid][0])
        if want != got:
            problems.append(f"{label}: string {sid} ({res.strings[sid][1]}) has the conversions {got}, "
                            f"the reference text has {want}")
    for name in sorted(ref.menus, key=str):
        if name not in res.menus:
            problems.append(f"{label}: menu {name} is missing ({ref.menus[name][1]})")
        elif menu_shape(res.menus[name][0]) != menu_shape(ref.menus[name][0]):
            problems.append(f"{label}: menu {name} ({res.menus[name][1]}) differs from the reference in its "
                            f"pop-ups, separators or command ids")
    return problems


def main(argv):
    ap = argparse.ArgumentParser(description="Compile resource sources into a resource pack.")
    ap.add_argument("-o", "--output", required=True)
    ap.add_argument("-I", "--include", action="append", default=[])
    ap.add_argument("--reference", action="append", default=[],
                    help="a source of the reference pack whose string ids and menus this pack must hold")
    ap.add_argument("--depfile")
    ap.add_argument("sources", nargs="+")
    a = ap.parse_args(argv)
    try:
        res = parse_sources(a.sources, a.include)
        if a.reference:
            ref = parse_sources(a.reference, a.include)
            res.files |= ref.files
            problems = check_against(res, ref, os.path.basename(a.output))
            if problems:
                for p in problems:
                    print(p, file=sys.stderr)
                return 1
        data = pack_bytes(res)
    except RcError as e:
        print(f"rcpack: {e}", file=sys.stderr)
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(a.output)), exist_ok=True)
    tmp = a.output + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, a.output)
    if a.depfile:
        deps = sorted(res.files)
        with open(a.depfile, "w") as f:
            f.write(a.output.replace(" ", "\\ ") + ": " + " ".join(d.replace(" ", "\\ ") for d in deps) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
