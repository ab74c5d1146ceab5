#!/usr/bin/env python3
"""The balance report as a browser shows it.

Runs a small `brawlfield sim --report`, then opens a copy of the page in
headless Chromium with a check script added at the top of its head. The script
records every error and console.error of the page and, once the page has
loaded, writes what it measured (plots laid out, points drawn, lines with a
length) into the DOM, which --dump-dom hands back. The page passes when that
record is there, matches the page's own markup and holds no error, and no
console message shows up in Chromium's log. A copy with a broken script must
be caught, so the check cannot pass by not looking.

Usage: report_in_browser.py BRAWLFIELD [--screenshot FILE.png] [--keep DIR]
Exits 77 (skipped) where no Chromium is installed.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77

CHECK_SCRIPT = """<script>
window.__pageErrors = [];
window.addEventListener('error', e => window.__pageErrors.push(String(e.message || ('failed to load ' + (e.target && (e.target.src || e.target.href))))), true);
window.addEventListener('unhandledrejection', e => window.__pageErrors.push('unhandled rejection: ' + e.reason));
const __consoleError = console.error;
console.error = (...args) => { window.__pageErrors.push(args.join(' ')); __consoleError.apply(console, args); };
window.addEventListener('load', () => {
  const plots = [...document.querySelectorAll('svg.plot')];
  const laidOut = plots.filter(p => { const r = p.getBoundingClientRect(); return r.width > 300 && r.height > 100; });
  const points = [...document.querySelectorAll('svg.plot circle.point')];
  const drawnPoints = points.filter(c => { const b = c.getBBox(); return b.width > 0 && b.height > 0; });
  const lines = [...document.querySelectorAll('svg.plot path.line')].filter(p => p.getTotalLength() > 0);
  const legends = plots.filter(p => p.querySelector('.legend text'));
  const axes = plots.filter(p => p.querySelectorAll('.axis.y text').length >= 2 && p.querySelector('.axis.x .label'));
  const out = document.createElement('pre');
  out.id = 'report-check';
  out.textContent = JSON.stringify({plots: plots.length, laidOut: laidOut.length, points: points.length,
    drawnPoints: drawnPoints.length, lines: lines.length, legends: legends.length, axes: axes.length,
    errors: window.__pageErrors});
  document.body.appendChild(out);
});
</script>
"""


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def chromium_run(chromium, scratch, args):
    env = dict(os.environ, HOME=scratch, XDG_CONFIG_HOME=scratch, XDG_CACHE_HOME=scratch)
    cmd = [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-extensions",
           "--disable-dev-shm-usage", "--user-data-dir=" + os.path.join(scratch, "profile"),
           "--enable-logging=stderr", "--v=0", "--virtual-time-budget=5000"] + args
    return subprocess.run(cmd, capture_output=True, text=True, timeout=120, env=env)


def render(chromium, scratch, page_path):
    """The check script's record and the console lines of Chromium's log."""
    r = chromium_run(chromium, scratch, ["--dump-dom", "file://" + page_path])
    if r.returncode != 0:
        sys.exit(f"chromium exited {r.returncode}:\n{r.stderr}")
    m = re.search(r'<pre id="report-check">(.*?)</pre>', r.stdout, re.S)
    record = None
    if m:
        text = m.group(1).replace("&quot;", '"').replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&")
        record = json.loads(text)
    console = [line for line in r.stderr.splitlines() if ":CONSOLE" in line]
    return record, console


def with_check(page, extra_body=""):
    assert "</head>" in page and "</body>" in page, "the report has a head and a body"
    page = page.replace("</head>", CHECK_SCRIPT + "</head>", 1)
    return page.replace("</body>", extra_body + "</body>", 1)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("brawlfield")
    ap.add_argument("--screenshot", help="also write a PNG of the whole page here")
    ap.add_argument("--keep", help="write the report and its copies in this directory and keep them")
    a = ap.parse_args()

    chromium = find_chromium()
    if not chromium:
        print("SKIPPED: no chromium here (Debian's `chromium`, installed by scripts/install-deps); "
              "the balance report was not rendered")
        return SKIP

    scratch = a.keep or tempfile.mkdtemp(prefix="brawlfield-report-")
    os.makedirs(scratch, exist_ok=True)
    try:
        report = os.path.join(scratch, "report.html")
        # Two policies; the attempt cap of 1 makes some players stop, so the stuck table shows too.
        sim = [a.brawlfield, "sim", "--players", "3", "--levels", "2", "--seed", "3", "--threads", "3",
               "--bot", "hunter,random", "--revive", "decline", "--attempt-cap", "1", "--report", report]
        r = subprocess.run(sim, capture_output=True, text=True, timeout=600)
        if r.returncode != 0:
            sys.exit(f"{' '.join(sim)} exited {r.returncode}:\n{r.stdout}\n{r.stderr}")
        with open(report, encoding="utf-8") as f:
            page = f.read()
        failures = []
        plots = page.count('<svg class="plot"')
        points = len(re.findall(r'<circle class="point', page))
        lines = len(re.findall(r'<path class="line[^"]*" d="M', page))
        if plots < 9 or points == 0 or lines == 0:
            failures.append(f"the page's markup has {plots} plots, {points} points, {lines} lines")

        checked = os.path.join(scratch, "checked.html")
        with open(checked, "w", encoding="utf-8") as f:
            f.write(with_check(page))
        record, console = render(chromium, scratch, checked)
        if record is None:
            failures.append("the check script left no record in the DOM: it did not run")
        else:
            want = {"plots": plots, "laidOut": plots, "points": points, "drawnPoints": points, "lines": lines,
                    "legends": plots, "axes": plots, "errors": []}
            for key, value in want.items():
                if record.get(key) != value:
                    failures.append(f"{key}: the browser has {record.get(key)!r}, wanted {value!r}")
        for line in console:
            failures.append("console: " + line)

        # A broken copy must be caught by both the record and the log.
        broken = os.path.join(scratch, "broken.html")
        with open(broken, "w", encoding="utf-8") as f:
            f.write(with_check(page, "<script>noSuchFunction();</script>"))
        record, console = render(chromium, scratch, broken)
        if not record or not any("noSuchFunction" in e for e in record.get("errors", [])):
            failures.append(f"a page with a broken script went unnoticed by the check script: {record!r}")
        if not any("noSuchFunction" in line for line in console):
            failures.append("a page with a broken script left no console line in Chromium's log")

        if a.screenshot:
            shot = chromium_run(chromium, scratch, ["--screenshot=" + os.path.abspath(a.screenshot),
                                                    "--window-size=900,5200", "--hide-scrollbars",
                                                    "file://" + report])
            if shot.returncode != 0 or not os.path.exists(a.screenshot):
                failures.append(f"no screenshot: {shot.stderr}")

        if failures:
            print("FAILED:\n  " + "\n  ".join(failures))
            print(f"(the page: {report})")
            a.keep = a.keep or scratch  # keep it to look at
            return 1
        print(f"ok: {plots} plots, {points} points and {lines} lines drawn, no console errors")
        return 0
    finally:
        if not a.keep:
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
