#!/usr/bin/python3
"""Opens a wisp-view timeline in speedscope, in headless Chromium, and checks what its user sees.

    speedscope_check.py SPEEDSCOPE_RELEASE_DIR TIMELINE.json METHOD...

Serves speedscope's release files and the timeline on loopback, loads the timeline through
speedscope's #profileURL, and checks that speedscope logged no begin/end warning ("Tried to
end ...") and that each METHOD (a text of a method's name) is exactly one row of the sandwich
view, however often it was called. Exits 0 when all holds, 1 with the reasons otherwise.
"""
import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(directory):
    handler = functools.partial(QuietHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser(profile_dir):
    options = webdriver.ChromeOptions()
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--user-data-dir=" + profile_dir):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses to run as root otherwise
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    return webdriver.Chrome(service=Service(driver_path), options=options)


def wait_for(condition, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    return None


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    release, timeline, methods = sys.argv[1], sys.argv[2], sys.argv[3:]
    site = tempfile.mkdtemp(prefix="wisp-speedscope-")
    profile = tempfile.mkdtemp(prefix="wisp-chromium-")
    problems = []
    driver = None
    try:
        shutil.copytree(release, os.path.join(site, "speedscope"))
        shutil.copy(timeline, os.path.join(site, "timeline.json"))
        server = serve(site)
        base = "http://127.0.0.1:%d/" % server.server_address[1]
        driver = browser(profile)
        driver.get(base + "speedscope/index.html#profileURL=" + base + "timeline.json")
        body = lambda: driver.find_element(By.TAG_NAME, "body").text
        if not wait_for(lambda: "Sandwich" in body()):
            problems.append("speedscope did not show the timeline: " + body()[:300])
            return 1
        sandwich = [e for e in driver.find_elements(By.XPATH, "//*[text()='Sandwich']")]
        sandwich[0].click()
        time.sleep(1)
        rows = body().splitlines()
        for method in methods:
            count = sum(1 for row in rows if method in row)
            if count != 1:
                problems.append("%r is in %d rows of the sandwich view, not 1" % (method, count))
        for entry in driver.get_log("browser"):
            if "Tried to end" in entry["message"]:
                problems.append("speedscope warned: " + entry["message"][:300])
        print("speedscope: %d rows in the sandwich view; checked %s" % (len(rows), methods))
    finally:
        if driver is not None:
            driver.quit()
        shutil.rmtree(site, ignore_errors=True)
        shutil.rmtree(profile, ignore_errors=True)
        for problem in problems:
            print("speedscope_check: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
