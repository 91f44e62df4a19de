#!/usr/bin/env python3
"""Writes the cases of scripts/cross_check.sh for tests/cross/cross_driver, one a line.

  cross_cases.py SEED PORT   (PORT: the recording server on 127.0.0.1)
"""
import random
import sys


def hx(data):
    return data.hex() if data else "-"


def gbk(text):
    return text.encode("gbk")


def conversions():
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            if trail != 0x7F:
                yield "gbk " + hx(bytes([lead, trail]))
    for unit in range(1, 0x10000):
        yield "utf16 " + hx(unit.to_bytes(2, "little"))
        if not 0xD800 <= unit <= 0xDFFF:
            yield "utf8 " + hx(chr(unit).encode("utf-8"))


CJK = "中文角色区祖安艾欧尼亚钻石"
LETTERS = "abcAB"


def atom(rng, groups):
    kind = rng.randrange(8)
    if kind == 0:
        return rng.choice(CJK)
    if kind == 1:
        return "[" + "".join(rng.sample(CJK + LETTERS, 3)) + "]"
    if kind == 2:
        return rng.choice([r"\s", r"\S", r"\w", r"\d", "."])
    if kind == 3 and groups:
        return "\\%d" % rng.randint(1, groups)
    if kind == 4:
        return "(?=" + rng.choice(LETTERS + CJK) + ")" + rng.choice(LETTERS)
    return rng.choice(LETTERS)


def pattern(rng):
    """A pattern of the shared dialect that never matches the empty text: it starts with a
    mandatory literal, since an empty match makes Wine's engine loop."""
    parts = ["^" if rng.random() < 0.2 else ""]
    parts.append(rng.choice(LETTERS + CJK))
    groups = 0
    for _ in range(rng.randint(1, 4)):
        if rng.random() < 0.3:
            groups += 1
            parts.append("(" + atom(rng, 0) + "|" + atom(rng, 0) + ")")
        else:
            parts.append(atom(rng, groups))
        parts.append(rng.choice(["", "", "*", "+", "?", "*?", "+?"]))
    if rng.random() < 0.2:
        parts.append("$")
    return "".join(parts)


def subject(rng):
    return "".join(rng.choice(CJK + LETTERS + "\r\n ") for _ in range(rng.randint(0, 30)))


def regexes(rng, count):
    for _ in range(count):
        flags = "".join(rng.choice("01-") for _ in range(3)) + "-"
        yield "regex %s %s %s" % (flags, hx(gbk(pattern(rng))), hx(gbk(subject(rng))))


def web(port):
    base = "http://127.0.0.1:%d/cc/" % port
    calls = [
        ("0", base + "get?x=1", "", "~"),
        ("1", base + "post", "qq=2718281828", "~"),
        ("2", base + "head", "x=1", "~"),
        ("0", base + "cookie", "", "a=1; b=2"),
        ("0", base + "cookie", "", "-"),
        ("0", base + "redirect", "", "~"),
        # Caller cookies through a redirect, which goes on without them only to another origin.
        ("1", base + "redirect", "q=1", "k=v"),
    ]
    for method, url, post, cookies in calls:
        yield "web %s %s %s %s" % (method, hx(url.encode()), hx(post.encode()),
                                   cookies if cookies in ("~", "-") else hx(cookies.encode()))


def main():
    seed, port = int(sys.argv[1]), int(sys.argv[2])
    rng = random.Random(seed)
    lines = list(conversions()) + list(regexes(rng, 2000)) + list(web(port))
    sys.stdout.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
