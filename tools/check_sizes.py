#!/usr/bin/env python3
"""Lists C++ sources under src/ that are too long, and functions that are too long.

A source file may have at most MAX_FILE_LINES lines and a function body (from the
first line of its head to its closing brace) at most MAX_FUNCTION_LINES lines.
Tables of data do not count: brace blocks that initialise a value (`= { ... }`,
arrays of literals) are left out of a function's length and are never taken for
functions. The scan matches braces after taking out comments, strings, character
literals and preprocessor lines; it is no C++ parser, but the code base keeps to
plain shapes that it reads right.

Usage: check_sizes.py [ROOT]   (ROOT is the checkout, default: the parent of tools/)
Exit status: 0 when nothing is too long, 1 when something is (each listed on a line).
"""

import os
import re
import sys

MAX_FILE_LINES = 800
MAX_FUNCTION_LINES = 150

# Paths relative to the checkout that may exceed the limits (none now).
ALLOWED_FILES = set()
ALLOWED_PREFIXES = ()
# Functions allowed in files that are otherwise checked: (path, function name).
ALLOWED_FUNCTIONS = set()

SOURCE_ENDINGS = (".cpp", ".cc", ".cxx", ".h", ".hpp")
CONTAINER_WORDS = ("namespace", "class", "struct", "union")
ACCESS_RE = re.compile(
    r"^\s*(?:public|private|protected|signals|Q_SIGNALS)(?:\s+(?:slots|Q_SLOTS))?\s*:(?!:)")
RAW_STRING_RE = re.compile(r'R"([^()\\ ]{0,16})\(')


def blank_out(text):
    """Returns text with comments, literals and preprocessor lines replaced by
    spaces; line breaks stay where they are, so line numbers still hold."""
    out = []
    i = 0
    n = len(text)
    at_line_start = True
    while i < n:
        c = text[i]
        if at_line_start:
            j = i
            while j < n and text[j] in " \t":
                j += 1
            if j < n and text[j] == "#":
                # a preprocessor line, with its continuations
                out.append(" " * (j - i))
                while j < n:
                    if text[j] == "\n":
                        if text[j - 1] != "\\":
                            break
                        out.append("\n")
                    else:
                        out.append(" ")
                    j += 1
                i = j
                continue
        at_line_start = False
        if c == "\n":
            out.append(c)
            at_line_start = True
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.extend("\n" if ch == "\n" else " " for ch in text[i:end])
            i = end
        elif c == "R" and RAW_STRING_RE.match(text, i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_") or text[i - 1] in "uU8L"):
            m = RAW_STRING_RE.match(text, i)
            close = ")" + m.group(1) + '"'
            end = text.find(close, m.end())
            end = n if end < 0 else end + len(close)
            out.append('"')
            out.extend("\n" if ch == "\n" else " " for ch in text[i + 1:end - 1])
            out.append('"')
            i = end
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum() and text[i - 1] not in "uUL" or
                                            (i > 0 and text[i - 1].isdigit()))):
            # a string or character literal (a ' between digits is a separator)
            quote = c
            out.append(quote)
            i += 1
            while i < n and text[i] != quote and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n:
                    out.append("  ")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            if i < n and text[i] == quote:
                out.append(quote)
                i += 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


class Scanner:
    def __init__(self, text):
        self.text = text
        self.line_starts = [0]
        for m in re.finditer("\n", text):
            self.line_starts.append(m.end())

    def line_of(self, pos):
        lo, hi = 0, len(self.line_starts) - 1
        while lo < hi:
            mid = (lo + hi + 1) // 2
            if self.line_starts[mid] <= pos:
                lo = mid
            else:
                hi = mid - 1
        return lo + 1

    def match_brace(self, pos):
        """Position of the brace that closes the one at pos."""
        depth = 0
        text = self.text
        for m in re.finditer(r"[{}]", text[pos:]):
            depth += 1 if m.group() == "{" else -1
            if depth == 0:
                return pos + m.start()
        return len(text) - 1


def top_level(segment):
    """The segment with the contents of nested (), [], <> kept but {} blocks
    already removed by the caller; returns the text outside parentheses."""
    depth = 0
    out = []
    for ch in segment:
        if ch == "(":
            depth += 1
            out.append(" ")
        elif ch == ")":
            depth -= 1
            out.append(" ")
        elif depth == 0:
            out.append(ch)
        else:
            out.append(" ")
    return "".join(out)


def strip_access(segment):
    while True:
        m = ACCESS_RE.match(segment)
        if not m:
            return segment
        segment = " " * m.end() + segment[m.end():]


def classify(segment):
    """What a brace block opened after segment is: 'container', 'function' or 'data'."""
    seg = strip_access(segment)
    flat = top_level(seg)
    if seg.count("(") != seg.count(")"):
        return "data"  # a brace inside an expression
    words = re.findall(r"[A-Za-z_]\w*|[=\[\]()]|\S", flat)
    if re.search(r"\bextern\s*\"\"\s*$", seg):
        return "container"
    first_paren = seg.find("(")
    head = seg if first_paren < 0 else seg[:first_paren]
    head_words = re.findall(r"[A-Za-z_]\w*", head)
    if "enum" in head_words:
        return "data"
    if "(" not in seg:
        if any(w in CONTAINER_WORDS for w in head_words):
            return "container"
        return "data"
    if "operator" in words:
        return "function"
    if "=" in words:
        # an initialiser; a lambda given a name is still a function
        return "function" if re.search(r"\]\s*\(", seg) else "data"
    if any(w in ("class", "struct", "union") for w in head_words) and not re.search(r"\)\s*[\w\s:&*<>,]*$", seg):
        return "container"
    depth, after_params = 0, len(seg)
    for i, ch in enumerate(seg):
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
            if depth == 0:
                after_params = i + 1
                break
    tail = seg[after_params:]
    if re.search(r"(?<!:):(?!:)", tail) and re.search(r"\w\s*$", tail):
        return "data"  # a member given its value in braces in a constructor's list
    return "function"


def name_of(segment):
    seg = strip_access(segment)
    first_paren = seg.find("(")
    head = seg[:first_paren] if first_paren >= 0 else seg
    m = re.search(r"((?:[A-Za-z_~][\w]*\s*::\s*)*(?:operator\s*\S+|~?[A-Za-z_]\w*))\s*$", head)
    return re.sub(r"\s+", "", m.group(1)) if m else "(lambda)"


def data_lines_in(scanner, start, end):
    """Lines inside [start, end] taken by initialiser blocks (`= { ... }`)."""
    text = scanner.text
    lines = 0
    pos = start
    while True:
        m = re.compile(r"=\s*\{|\]\s*\{").search(text, pos, end)
        if not m:
            return lines
        brace = m.end() - 1
        close = scanner.match_brace(brace)
        lines += scanner.line_of(close) - scanner.line_of(brace) + 1
        pos = close + 1


def long_functions(text):
    """Yields (name, first line, length) for each function body in text."""
    scanner = Scanner(blank_out(text))
    clean = scanner.text
    results = []

    def scan(begin, end):
        seg_start = begin
        pieces = []  # the current segment, without the contents of nested blocks
        pos = begin
        while pos < end:
            m = re.compile(r"[{};]").search(clean, pos, end)
            if not m:
                break
            ch = m.group()
            pieces.append(clean[pos:m.start()])
            if ch == ";":
                seg_start = m.end()
                pieces = []
                pos = m.end()
                continue
            if ch == "}":
                pos = m.end()
                seg_start = pos
                pieces = []
                continue
            segment = "".join(pieces)
            kind = classify(segment)
            close = scanner.match_brace(m.start())
            if kind == "container":
                scan(m.start() + 1, close)
                seg_start = close + 1
                pieces = []
            elif kind == "function":
                offset = len(segment) - len(segment.lstrip())
                first = seg_start + offset
                # skip leading access specifiers
                stripped = strip_access(segment)
                first = seg_start + (len(stripped) - len(stripped.lstrip()))
                first_line = scanner.line_of(first)
                length = scanner.line_of(close) - first_line + 1
                length -= data_lines_in(scanner, m.start() + 1, close)
                results.append((name_of(segment), first_line, length))
                seg_start = close + 1
                pieces = []
            else:
                pieces.append("{}")  # a data block stays part of its statement
            pos = close + 1
        return results

    return scan(0, len(clean))


def allowed(rel):
    return rel in ALLOWED_FILES or rel.startswith(ALLOWED_PREFIXES)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    src = os.path.join(root, "src")
    problems = []
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if allowed(rel):
                continue
            with open(path, encoding="utf-8", errors="surrogateescape") as f:
                text = f.read()
            lines = text.count("\n") + (0 if text.endswith("\n") or not text else 1)
            if lines > MAX_FILE_LINES:
                problems.append(f"{rel}: {lines} lines (at most {MAX_FILE_LINES})")
            for fn, line, length in long_functions(text):
                if length > MAX_FUNCTION_LINES and (rel, fn) not in ALLOWED_FUNCTIONS:
                    problems.append(f"{rel}:{line}: function {fn} has {length} lines "
                                    f"(at most {MAX_FUNCTION_LINES})")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} too long")
        return 1
    print("no file or function too long")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
