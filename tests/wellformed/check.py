#!/usr/bin/env python3
"""Reports over hostile names and sources stay well-formed.

    check.py TVK xml|html|csv

Runs tvk in a fresh directory over sources whose names and text hold control
bytes, Latin-1 bytes, the markup characters & < > " ' and commas, with a
configuration whose banner texts, colours and notice file hold them too, and
checks, run by run:
  xml   every -X report is a well-formed XML document (xmllint --noout);
  html  every -H page parses as HTML without an error (xmllint --html) and,
        but for the code listing's plain HTML page, as XHTML (xmllint);
  csv   every -C report over the hostile names, read by Python's csv module,
        has as many rows as the same run over plain names, row for row with
        as many fields.
Prints one line per run; the status is 1 when any run fails, 77 (skipped)
when python3's csv module or xmllint is missing."""
import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile

TVK = os.path.abspath(sys.argv[1])
MODE = sys.argv[2]

HOSTILE = [b"caf\xe9.cpp", b"ctl\x01x\x0c.cpp", b'a,b "q".cpp', b"odd<n>&'s.cpp"]
PLAIN = [b"p1.cpp", b"p2.cpp", b"p3.cpp", b"p4.cpp"]
DIR = b"d\xe9<&>,\""  # a directory of a walk and of a list file
BODY = (b"/* x\x0cy caf\xe9 <a&b> \"q\" 's' */\n"
        b"#define M\x01 1\n"
        b"char *s = \"a\x01b \xe9 <&> \\\"q\\\" x,y\";\n"
        b"class K\xe9 : public A, public B { public: int f\xe9(int a\x01, int b) { return a; } };\n"
        b"namespace N\xe9 { int g(int p, char q) { if (p) return 1; return 0; } }\n"
        b"// a, b, \"c\"\n"
        b"int main(void) { char *t = \"ok, \\\"fine\\\"\"; return 0; }\n")
HOSTILE_TEXT = b"#99\"3<&>'300"
COLOURS = [b"HTML Background Color", b"HTML Class Color", b"HTML Date Color",
           b"HTML Equal Code Differential Color", b"HTML Error Color", b"HTML File Name Color",
           b"HTML Function Color", b"HTML Line Color", b"HTML Function Parameter Color", b"HTML Header Color",
           b"HTML Inheritance Child Color", b"HTML Inheritance Color",
           b"HTML Inheritance Depth Color", b"HTML Link Color", b"HTML Macro Color",
           b"HTML Modified Code Differential Color", b"HTML New Code Differential Color",
           b"HTML New File Differential Color", b"HTML Notice Color",
           b"HTML Old File Differential Color", b"HTML Removed Code Differential Color",
           b"HTML Struct Color", b"HTML TVK Color", b"HTML Template Color", b"HTML Text Color",
           b"HTML Total Color", b"HTML VLink Color", b"html alink color"]
CFG = (b"Report Header Active: Yes\n"
       b"Report Header Text Line: Top \x01 <secret> & \"co\", caf\xe9\n"
       b"Report Header HTML Line: <b>Top \x01 secret</b>\n"
       + b"".join(b"%s: %s\n" % (k, HOSTILE_TEXT) for k in COLOURS) +
       b"TVK user defined quality notice file: u<&>\xe9.cfg\n"
       b"Enable user defined configuration files: Yes\n")
UDQN = (b"UDQN Begin\nUDQN Identifier: 101\nActive: Yes\nSources: cpp\nContext: Line\n"
        b"Pattern: return\nSummary: A return <&> \"x\", y\n"
        b"Message: _FILE_(_LINE#_): ret, \"q\" <&>\\nin _FUNC_\nUDQN End\n")
# A notice file that includes itself, has an over-long line and bad identifiers.
SELF = (b"include: self<&>\xe9.cfg\n# " + b"x" * 3000 + b"\n"
        b"UDQN Begin\nUDQN Identifier: 50\nUDQN End\nUDQN Begin\nUDQN Identifier: 50\nUDQN End\n")
OLD = b"old.dat"
NEW = b"new<&>,\"q\"'\xe9.dat"
EXTRACT = b"-wx" + OLD + b"," + NEW

# Each run: the switches; FILES at the end means no file arguments.
RUNS = [[], [b"-Es"], [b"-Ec"], [b"-EC"], [b"-p"], [b"-d"], [b"-Rl"], [b"-Ta"],
        [b"-n", b"-fa"], [b"-l", b"-n"], [b"-o", b"-fa", b"-c", b"-fd", b"-i"],
        [b"-m", b"-a", b"-v", b"-e", b"-n"], [b"-Ta", b"-Rl"], [b"-S", b"T\x01<&>\xe9\"',x"],
        [b"-Ns"], [b"-Nv"], [b"-Tq"], [b"-Ta", b"-F", b"list.lst", b"FILES"],
        [b"-Ta", b"-r", b"cpp " + DIR, b"FILES"], [b"-wD"],
        [b"-uFile cfg missing.cfg", b"-n"], [b"-uFile cfg self.cfg", b"-n"],
        [b"-wd", b"-wv", b"-wcreate .", b"-wFile dat v.dat"],
        [EXTRACT, b"FILES"], [b"-wd", b"-ws", EXTRACT, b"FILES"],
        [b"-wd", b"-wD", EXTRACT, b"FILES"], [b"-wp", b"-wb", b"-wg", EXTRACT, b"FILES"]]
CSV_SKIPPED = []


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def env(root):
    e = dict(os.environ, TVKHOME=os.path.join(root, "home") + "/", TZ="UTC", LC_ALL="C")
    for v in ("POSIXLY_CORRECT", "TVKDEBUG", "TVKCFGHOME", "TVKCLASSMF"):
        e.pop(v, None)
    return e


def run(root, args, names):
    cmd = [TVK.encode()] + [a for a in args if a != b"FILES"]
    if b"FILES" not in args:
        cmd += [b"src/" + n for n in names]
    p = subprocess.run(cmd, cwd=root, env=env(root), stdin=subprocess.DEVNULL,
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return p.stdout


def setup(root, names):
    """The sources, the configuration and notice files, and two baselines."""
    os.makedirs(os.path.join(root.encode(), b"src", DIR))
    os.makedirs(os.path.join(root, "home"))
    write(os.path.join(root, "home/tvk.cfg"), CFG)
    write(os.path.join(root.encode(), b"home/u<&>\xe9.cfg"), UDQN)
    write(os.path.join(root.encode(), b"home/self<&>\xe9.cfg"), SELF)
    write(os.path.join(root, "missing.cfg"),
          b"TVK user defined quality notice file: missing<&>,\"\xe9.cfg\n")
    write(os.path.join(root, "self.cfg"), b"TVK user defined quality notice file: self<&>\xe9.cfg\n")
    write(os.path.join(root, "list.lst"), b"-r cpp src/" + DIR + b"\n")
    for n in names:
        write(os.path.join(root.encode(), b"src", n), BODY)
        write(os.path.join(root.encode(), b"src", DIR, n), BODY)
    run(root, [b"-wd", b"-wcreate .", b"-wFile dat " + OLD], names)
    for n in names:
        with open(os.path.join(root.encode(), b"src", n), "ab") as f:
            f.write(b"int added\xe9(void) { return 1; }\n")
    run(root, [b"-wd", b"-wcreate .", b"-wFile dat " + NEW], names)


def xmllint(docs, html):
    """xmllint's messages on each document (empty when it is well-formed), from
    one run of xmllint over all of them."""
    paths = []
    for i, doc in enumerate(docs):
        paths.append(os.path.join(tempfile.gettempdir(), "tvk-wellformed-%d-%d" % (os.getpid(), i)))
        write(paths[-1], doc)
    args = ["xmllint", "--noout", "--nonet"] + (["--html"] if html else []) + paths
    p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out = p.stdout.decode("latin-1")
    for path in paths:
        os.unlink(path)
    messages = ["" for _ in docs]
    current = None
    for line in out.splitlines():
        for i, path in enumerate(paths):
            if line.startswith(path + ":"):
                current = i
        if current is not None:
            messages[current] += line.replace(paths[current], "-") + "\n"
    if p.returncode != 0 and not any(messages):
        messages = [out or "xmllint failed"] * len(docs)
    return messages


def rows(data):
    return list(csv.reader(io.StringIO(data.decode("latin-1"), newline="")))


def label(args):
    return " ".join(repr(a)[2:-1] for a in args if a != b"FILES")


def main():
    if shutil.which("xmllint") is None and MODE != "csv":
        print("xmllint is missing")
        return 77
    failed = 0
    top = tempfile.mkdtemp(prefix="tvk-wellformed-")
    try:
        hostile = os.path.join(top, "hostile")
        setup(hostile, HOSTILE)
        if MODE == "csv":
            plain = os.path.join(top, "plain")
            setup(plain, PLAIN)
        problems = {}
        if MODE == "xml":
            docs = [run(hostile, [b"-X"] + args, HOSTILE) for args in RUNS]
            for args, m in zip(RUNS, xmllint(docs, False)):
                problems[label(args)] = [m]
        elif MODE == "html":
            pages = [run(hostile, [b"-H"] + args, HOSTILE) for args in RUNS]
            # The code listing is a plain HTML page; the others are XHTML.
            xhtml = [i for i, args in enumerate(RUNS) if b"-p" not in args]
            as_xml = dict(zip(xhtml, xmllint([pages[i] for i in xhtml], False)))
            for i, (args, m) in enumerate(zip(RUNS, xmllint(pages, True))):
                problems[label(args)] = [m, as_xml.get(i, "")]
        else:
            for args in RUNS:
                if args in CSV_SKIPPED or b"-p" in args:  # the listing is text in a CSV run
                    continue
                want = rows(run(plain, [b"-C"] + args, PLAIN))
                got = rows(run(hostile, [b"-C"] + args, HOSTILE))
                problems[label(args)] = []
                if [len(r) for r in want] != [len(r) for r in got]:
                    bad = next((i for i, (a, b) in enumerate(zip(want, got)) if len(a) != len(b)),
                               min(len(want), len(got)))
                    problems[label(args)].append(
                        "%d rows against %d; row %d: %r against %r" %
                        (len(got), len(want), bad, got[bad:bad + 1], want[bad:bad + 1]))
        for name, found in problems.items():
            found = [p for p in found if p]
            print("%s -%s %s" % ("FAIL" if found else "ok  ", MODE[0].upper(), name))
            for p in found:
                print("    " + "\n    ".join(p.splitlines()[:8]))
            failed += bool(found)
    finally:
        shutil.rmtree(top, ignore_errors=True)
    return 1 if failed else 0


sys.exit(main())
