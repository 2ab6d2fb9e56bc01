"""What the page's browser tests and measurements share: the programs of the build, a viewer
with its page in a namespace of its own, and a headless Chromium driven by Selenium.

Paths come from the environment that CTest sets (WISP_VIEWER, WISP_DEMO, WISP_PAGE_TRAFFIC),
or else from build/default of the source tree, so that a test also runs by hand.
"""
import glob
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.environ.get('WISP_BUILD_DIR', os.path.join(HERE, '..', '..', 'build', 'default'))
VIEWER = os.environ.get('WISP_VIEWER', os.path.join(BUILD, 'tools', 'wisp-view', 'wisp-view'))
DEMO = os.environ.get('WISP_DEMO', os.path.join(BUILD, 'examples', 'demo', 'demo'))
TRAFFIC = os.environ.get('WISP_PAGE_TRAFFIC',
                         os.path.join(BUILD, 'tests', 'programs', 'page_traffic'))

URL_LINE = re.compile(r'^wisp-view: UI at (http://([^/]+)/\?token=([0-9a-f]+))$', re.M)


class Namespace:
    """A namespace of its own for the viewer and the programs of one test process; removes
    the control area, rings and sockets it left when closed."""

    def __init__(self, tag):
        self.name = 'test-%s-%d' % (tag, os.getpid())
        self.env = dict(os.environ, WISP_NAMESPACE=self.name)

    def run(self, *args, **kwargs):
        kwargs.setdefault('env', self.env)
        kwargs.setdefault('stdout', subprocess.PIPE)
        kwargs.setdefault('stderr', subprocess.PIPE)
        kwargs.setdefault('timeout', 60)
        return subprocess.run(list(args), text=True, **kwargs)

    def close(self):
        # Where the platform keeps them: the user's private runtime directory when there is
        # one, else /dev/shm for the shared objects and /tmp for the sockets' directory.
        private = private_runtime_base()
        objects, sockets = (private, private) if private else ('/dev/shm', '/tmp')
        stem = 'wisp-%d-%s' % (os.geteuid(), self.name)
        for path in glob.glob('%s/%s:*' % (objects, stem)) + glob.glob('%s/%s#*' % (objects, stem)):
            try:
                os.unlink(path)
            except OSError:
                pass
        shutil.rmtree('%s/%s' % (sockets, stem), ignore_errors=True)


def private_runtime_base():
    """$XDG_RUNTIME_DIR (or, unset, /run/user/UID) when it is a directory of the user's
    alone, else None."""
    path = os.environ.get('XDG_RUNTIME_DIR') or '/run/user/%d' % os.geteuid()
    try:
        status = os.lstat(path)
    except OSError:
        return None
    import stat
    private = stat.S_ISDIR(status.st_mode) and status.st_uid == os.geteuid() and \
        (status.st_mode & 0o077) == 0
    return path if private else None


class Viewer:
    """wisp-view with --ui, started in a namespace; its standard error is read for the page's
    address and, at the end, the summary."""

    def __init__(self, namespace, *args):
        self.namespace = namespace
        self._errors = tempfile.TemporaryFile(mode='w+')
        self.process = subprocess.Popen([VIEWER] + list(args), env=namespace.env,
                                        stdout=subprocess.DEVNULL, stderr=self._errors,
                                        text=True)
        deadline = time.monotonic() + 20
        match = None
        while match is None:
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError('the viewer did not serve its page: ' + self.errors())
            time.sleep(0.05)
            match = URL_LINE.search(self.errors())
        self.url, self.authority, self.token = match.groups()
        self.base = 'http://' + self.authority

    def errors(self):
        self._errors.seek(0)
        return self._errors.read()

    def stop(self):
        """Ctrl-C; returns the standard error, with the summary."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGINT)
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self._errors.closed:
            return self._final
        self._final = self.errors()
        self._errors.close()
        return self._final


def find_program(setting, *names):
    path = os.environ.get(setting)
    if path:
        return path
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    return None


def missing_browser():
    """Why no browser test can run here, or None."""
    try:
        import selenium  # noqa: F401
    except ImportError:
        return 'python3-selenium is not installed'
    if not find_program('WISP_CHROMIUM', 'chromium', 'chromium-browser'):
        return 'chromium is not installed (or set WISP_CHROMIUM)'
    if not find_program('WISP_CHROMEDRIVER', 'chromedriver'):
        return 'chromium-driver is not installed (or set WISP_CHROMEDRIVER)'
    return None


class Browser:
    """Headless Chromium in a profile of its own, which goes when it closes."""

    def __init__(self, width=1400, height=900):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        self._profile = tempfile.mkdtemp(prefix='wisp-page-browser-')
        options = webdriver.ChromeOptions()
        options.binary_location = find_program('WISP_CHROMIUM', 'chromium', 'chromium-browser')
        for flag in ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                     '--disable-background-networking', '--disable-component-update',
                     '--disable-sync', '--disable-dev-shm-usage',
                     '--user-data-dir=' + self._profile,
                     '--window-size=%d,%d' % (width, height)]:
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument('--no-sandbox')  # Chromium's sandbox refuses to run as root
        service = Service(executable_path=find_program('WISP_CHROMEDRIVER', 'chromedriver'))
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.set_page_load_timeout(30)
        self.driver.set_script_timeout(30)

    def counts(self):
        return self.driver.execute_script('return window.wispView.counts();')

    def timeline_bars(self):
        return self.driver.execute_script('return window.wispView.timelineBars();')

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self._profile, ignore_errors=True)


def wait_until(condition, timeout=20, interval=0.1, what='the condition'):
    """The condition's first true value; fails with what after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError('timed out waiting for ' + what)
        time.sleep(interval)


def json_traces(namespace, *command):
    """The traces of command as wisp-view --json sees them (its own standard output aside)."""
    result = namespace.run(VIEWER, '--json', '--',
                           'sh', '-c', 'exec "$0" "$@" >/dev/null', *command)
    if result.returncode != 0:
        raise RuntimeError('wisp-view --json failed: ' + result.stderr)
    lines = [json.loads(line) for line in result.stdout.splitlines() if line.strip()]
    return [line for line in lines if line.get('kind') == 'trace']


def traces_of_command(viewer, json_path, timeout=30):
    """The traces in the viewer's --json output once the command under it has ended and the
    viewer has written them all (it stays up for the page)."""
    wait_until(lambda: 'the page stays up' in viewer.errors(), timeout=timeout,
               what='the command to end: ' + viewer.errors())

    def settled():
        with open(json_path) as file:
            lines = file.read().splitlines()
        if lines and lines == settled.before:
            return lines
        settled.before = lines
        return None
    settled.before = None
    lines = wait_until(settled, interval=0.3, what='the JSON output to settle')
    return [t for t in map(json.loads, lines) if t.get('kind') == 'trace']
