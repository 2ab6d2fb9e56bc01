#!/usr/bin/env python3
"""The page of wisp-view --ui in a real browser (headless Chromium through Selenium), with the
demo traced under the viewer: who may load it, what it shows, and what its switches change.

Run by CTest, or by hand after a build: tests/browser/page_test.py [-v]. Exits 77 (skipped)
when no browser is installed, except in CI (CI set), where that is a failure.
"""
import http.client
import json
import os
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wisp_page  # noqa: E402
from wisp_page import wait_until  # noqa: E402

MARKUP = '<img src=x onerror=alert(1)>'

# JavaScript run in the page: the visible rows, the detail fields, the state of a switch.
VISIBLE_ROWS = '''
return Array.from(document.querySelectorAll('#rows .row')).filter((row) => !row.hidden)
  .map((row) => ({sequence: row.dataset.sequence, team: row.dataset.team,
                  cells: Array.from(row.children).map((cell) => cell.textContent)}));
'''
DETAIL_FIELDS = '''
const out = {};
const items = document.getElementById('fields').children;
for (let i = 0; i + 1 < items.length; i += 2) out[items[i].textContent] = items[i + 1].textContent;
out.details = document.getElementById('details').textContent;
return out;
'''
SWITCH = '''
const box = document.querySelector('input[data-category="' + arguments[0] + '"]');
const mask = document.querySelector('input[data-mask-category="' + arguments[0] + '"]');
return {checked: box.checked, indeterminate: box.indeterminate, mask: mask.value};
'''
DESCRIPTION = 8  # the description's cell in a row


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.namespace = wisp_page.Namespace('page')
        # The JSON Lines of the same viewer tell what the page must show.
        cls.json_file = tempfile.NamedTemporaryFile(suffix='.jsonl')
        cls.viewer = wisp_page.Viewer(cls.namespace, '--ui', '127.0.0.1:0', '--json', '-o',
                                      cls.json_file.name, '--', 'sh', '-c',
                                      'exec "$0" >/dev/null', wisp_page.DEMO)
        cls.expected = wisp_page.traces_of_command(cls.viewer, cls.json_file.name)
        cls.browser = wisp_page.Browser()
        driver = cls.browser.driver
        # Without the token first: the browser has no cookie yet.
        driver.get(cls.viewer.base + '/')
        cls.refused_text = driver.find_element('tag name', 'body').text
        driver.get(cls.viewer.url)
        wait_until(lambda: driver.execute_script('return !!window.wispView'), what='the page')

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.viewer.stop()
        cls.namespace.close()
        cls.json_file.close()

    def setUp(self):
        self.driver = self.browser.driver
        self.set_filters()

    # ---- helpers ----

    def set_filters(self, **values):
        for name in ['category', 'team', 'thread', 'event', 'text']:
            self.driver.execute_script(
                'const input = document.getElementById(arguments[0]);'
                'input.value = arguments[1];'
                'input.dispatchEvent(new Event("change"));',
                'filter-' + name, str(values.get(name, '')))

    def wait_for_all_demo_traces(self):
        wanted = len(self.expected)
        wait_until(lambda: self.browser.counts()['received'] >= wanted,
                   what='the %d traces of the demo' % wanted)

    def wait_shown(self, count):
        wait_until(lambda: self.browser.counts()['shown'] == count,
                   what='%d rows shown (now %s)' % (count, self.browser.counts()))

    def request(self, method, path, headers=None, body=None):
        connection = http.client.HTTPConnection(self.viewer.authority, timeout=10)
        try:
            connection.request(method, path, body=body, headers=headers or {})
            response = connection.getresponse()
            response.read()
            return response.status, dict(response.getheaders())
        finally:
            connection.close()

    # ---- the tests ----

    def test_requests_need_the_token_the_host_and_for_changes_the_origin(self):
        token = self.viewer.token
        port = self.viewer.authority.rsplit(':', 1)[1]
        cookie = {'Cookie': 'other=1; wisp-view-%s=%s' % (port, token)}
        wrong = ('0' if token[0] != '0' else '1') + token[1:]
        origin = {'Origin': self.viewer.base,
                  'Content-Type': 'application/x-www-form-urlencoded'}
        mask = 'category=99&mask=0xffffffff'
        cases = [
            ('GET', '/?token=' + token, {}, None, 200),
            ('GET', '/', {}, None, 403),
            ('GET', '/?token=' + wrong, {}, None, 403),
            ('GET', '/?token=', {}, None, 403),
            ('GET', '/', cookie, None, 200),
            ('GET', '/', {'Cookie': 'wisp-view-1=' + token}, None, 403),
            ('GET', '/events', {}, None, 403),
            ('GET', '/?token=' + token, {'Host': 'evil.example:' + port}, None, 403),
            ('GET', '/?token=' + token, {'Host': '127.0.0.1:1'}, None, 403),
            ('GET', '/masks?token=' + token, {}, None, 200),
            ('POST', '/masks?token=' + token, {}, mask, 403),
            ('POST', '/masks?token=' + token, dict(origin, Origin='http://evil.example'),
             mask, 403),
            ('POST', '/masks', dict(origin, Cookie=cookie['Cookie']), mask, 200),
            ('POST', '/masks?token=' + token, origin, 'category=100&mask=1', 400),
            ('OPTIONS', '/masks?token=' + token, origin, None, 405),
            ('GET', '/../CMakeLists.txt?token=' + token, {}, None, 404),
            ('GET', '/page.js/../../../etc/passwd?token=' + token, {}, None, 404),
            ('GET', '/index.htm?token=' + token, {}, None, 404),
        ]
        for method, path, headers, body, status in cases:
            with self.subTest(method=method, path=path, headers=headers):
                got, response_headers = self.request(method, path, headers, body)
                self.assertEqual(got, status)
                self.assertEqual([h for h in response_headers if h.lower().startswith('access-control')],
                                 [])
        _, headers = self.request('GET', '/?token=' + token)
        self.assertIn('wisp-view-%s=%s' % (port, token), headers['Set-Cookie'])
        self.assertIn('HttpOnly', headers['Set-Cookie'])
        self.assertIn("script-src 'self'", headers['Content-Security-Policy'])
        self.assertIn('forbidden', self.refused_text)
        self.assertGreaterEqual(len(token), 32)  # 128 bits at least

    def test_the_demo_traces_appear_newest_first(self):
        self.wait_for_all_demo_traces()
        newest = self.expected[-1]
        rows = wait_until(lambda: self.driver.execute_script(VISIBLE_ROWS), what='rows')
        # The demo is the viewer's first team; later tests may add rows of other teams on top.
        demo_rows = [row for row in rows if row['team'] == rows[-1]['team']]
        self.assertEqual(demo_rows[0]['sequence'], str(newest['sequence']))
        self.assertEqual(demo_rows[0]['cells'][DESCRIPTION], newest['description'])
        sequences = [int(row['sequence']) for row in demo_rows]
        self.assertEqual(sequences, sorted(sequences, reverse=True))

    def test_a_click_on_a_row_shows_its_fields_and_object_dump(self):
        self.wait_for_all_demo_traces()
        dumps = [t for t in self.expected if t['details']]
        self.assertTrue(dumps, 'the demo traces objects')
        trace = dumps[len(dumps) // 2]
        self.set_filters(category=trace['category'], event=trace['event'],
                         text=trace['description'])
        text = trace['description'].lower()
        self.wait_shown(sum(1 for t in self.expected
                            if t['category'] == trace['category'] and t['event'] == trace['event']
                            and any(text in t[f].lower()
                                    for f in ('file', 'method', 'description', 'details'))))
        row = wait_until(lambda: self.driver.find_elements(
            'css selector', '#rows .row[data-sequence="%d"]:not([hidden])' % trace['sequence']),
            what='the row of trace %d' % trace['sequence'])[0]
        row.click()
        fields = self.driver.execute_script(DETAIL_FIELDS)
        self.assertEqual(fields['details'], trace['details'])
        self.assertEqual(fields['method'], trace['method'])
        self.assertEqual(fields['description'], trace['description'])
        self.assertEqual(fields['line'], str(trace['line']))
        self.assertEqual(fields['sequence'], str(trace['sequence']))

    def test_filters_by_category_team_event_and_text(self):
        self.wait_for_all_demo_traces()
        team = self.driver.execute_script(VISIBLE_ROWS)[-1]['team']
        category = self.expected[-1]['category']
        entries = sum(1 for t in self.expected if t['event'] == 64)
        cases = [
            ({'category': category}, sum(1 for t in self.expected if t['category'] == category)),
            ({'team': team, 'event': 'entry'}, entries),
            ({'team': '1'}, 0),
            ({'team': team, 'text': 'no trace says this'}, 0),
            ({'team': team}, len(self.expected)),
        ]
        for filters, count in cases:
            with self.subTest(filters=filters):
                self.set_filters(**filters)
                self.wait_shown(count)

    def test_a_switch_changes_the_mask_and_shows_changes_made_elsewhere(self):
        def status():
            return self.namespace.run(wisp_page.VIEWER, '--status').stdout

        box = self.driver.find_element('css selector', 'input[data-category="9"]')
        self.driver.execute_script('arguments[0].scrollIntoView()', box)
        self.assertTrue(box.is_selected())
        box.click()
        wait_until(lambda: '  0-8: 0xffffffff\n  10-99: 0xffffffff\n' in status(),
                   what='category 9 off in --status')
        self.namespace.run(wisp_page.VIEWER, '--set', '9=0x41')
        wait_until(lambda: self.driver.execute_script(SWITCH, 9) ==
                   {'checked': True, 'indeterminate': True, 'mask': '0x00000041'},
                   what='the page to show the mask set by --set')
        self.namespace.run(wisp_page.VIEWER, '--set', '9=0xffffffff')
        wait_until(lambda: self.driver.execute_script(SWITCH, 9)['mask'] == '0xffffffff',
                   what='the page to show the mask restored')

    def test_markup_in_a_trace_shows_as_text(self):
        self.wait_for_all_demo_traces()
        before = self.browser.counts()['received']
        result = self.namespace.run(wisp_page.TRAFFIC, 'text', MARKUP)
        self.assertEqual(result.returncode, 0, result.stderr)
        wait_until(lambda: self.browser.counts()['received'] == before + 1, what='the trace')
        self.set_filters(category=6)

        def newest_description():
            rows = self.driver.execute_script(VISIBLE_ROWS)
            return rows[0]['cells'][DESCRIPTION] if rows else None
        # The characters themselves, once the filter has been applied.
        wait_until(lambda: newest_description() == MARKUP, what='the row, as text')
        self.driver.find_element('css selector', '#rows .row').click()
        self.assertEqual(self.driver.execute_script(DETAIL_FIELDS)['description'], MARKUP)
        self.assertEqual(self.driver.execute_script(
            'return document.querySelectorAll("img, [onerror]").length'), 0)
        self.assertIsNone(self.alert_text())

    def test_pause_holds_the_table_and_resume_catches_up(self):
        self.wait_for_all_demo_traces()
        pause = self.driver.find_element('id', 'pause')
        pause.click()
        before = self.browser.counts()
        self.namespace.run(wisp_page.TRAFFIC, 'text', 'while paused')
        wait_until(lambda: self.browser.counts()['received'] == before['received'] + 1,
                   what='the trace sent while paused')
        self.assertEqual(self.browser.counts()['shown'], before['shown'])
        pause.click()
        self.wait_shown(before['shown'] + 1)

    def test_the_timeline_draws_the_method_scopes_and_a_click_selects_one(self):
        self.wait_for_all_demo_traces()
        scopes = sum(1 for t in self.expected if t['event'] == 64)
        self.assertGreater(scopes, 0)
        wait_until(lambda: self.browser.timeline_bars() == scopes,
                   what='%d bars (now %s)' % (scopes, self.browser.timeline_bars()))
        # The first lane is the demo's main thread (the lowest team and thread): its first
        # bar, the scope of main(), spans the whole run. A real click on its middle.
        box = self.driver.execute_script(
            'document.getElementById("timeline-panel").scrollIntoView();'
            'document.getElementById("timeline-panel").scrollTop = 0;'
            'const r = document.getElementById("timeline").getBoundingClientRect();'
            'return [r.left, r.top, r.width];')
        from selenium.webdriver.common.action_chains import ActionChains
        label, scale, bar = 150, 20, 8  # the lane labels' width, the scale's height, half a bar
        actions = ActionChains(self.driver)
        builder = actions.w3c_actions
        builder.pointer_action.move_to_location(int(box[0] + label + (box[2] - label) / 2),
                                                int(box[1] + scale + bar))
        builder.pointer_action.click()
        actions.perform()
        main = self.expected[0]
        wait_until(lambda: self.driver.execute_script(DETAIL_FIELDS).get('method') ==
                   main['method'], what='the scope of main() selected')
        self.assertEqual(self.driver.execute_script(DETAIL_FIELDS)['sequence'],
                         str(main['sequence']))

    def alert_text(self):
        from selenium.common.exceptions import NoAlertPresentException
        try:
            return self.driver.switch_to.alert.text
        except NoAlertPresentException:
            return None


class PageKeepTest(unittest.TestCase):
    """--ui-keep bounds what the page holds and what the viewer keeps for pages opened later."""

    KEEP = 50

    def test_the_page_and_the_viewer_keep_the_newest_traces(self):
        namespace = wisp_page.Namespace('page-keep')
        viewer = wisp_page.Viewer(namespace, '--ui', '127.0.0.1:0', '--ui-keep', str(self.KEEP),
                                  '-o', '/dev/null')
        browser = wisp_page.Browser()
        try:
            browser.driver.get(viewer.url)
            wait_until(lambda: browser.driver.execute_script('return !!window.wispView'))
            result = namespace.run(wisp_page.TRAFFIC, 'rate', '2000', '0.2',
                                   stdout=subprocess.DEVNULL)
            sent = int(result.stderr.split('sent=')[1])
            self.assertGreater(sent, 4 * self.KEEP)
            # With so little kept, the viewer may drop rows before the page reads them; the
            # newest always come.
            wait_until(lambda: (browser.driver.execute_script(VISIBLE_ROWS) or [{}])[0]
                       .get('sequence') == str(sent), what='the last trace')
            counts = browser.counts()
            self.assertEqual(counts['shown'], self.KEEP)
            self.assertGreaterEqual(counts['received'], self.KEEP)
            # A page opened now gets what the viewer kept: no more than KEEP rows.
            browser.driver.refresh()
            wait_until(lambda: browser.driver.execute_script(
                'return window.wispView && window.wispView.counts().received > 0'),
                what='the kept rows')
            self.assertLessEqual(browser.counts()['received'], self.KEEP)
        finally:
            browser.close()
            viewer.stop()
            namespace.close()


class PageReplayTest(unittest.TestCase):
    """--replay FILE --ui: a recording in the same page, without switches."""

    def test_a_recording_of_the_demo_replays_in_the_page(self):
        namespace = wisp_page.Namespace('page-replay')
        directory = tempfile.TemporaryDirectory()
        recording = os.path.join(directory.name, 'demo.wrec')
        browser = None
        viewer = None
        try:
            result = namespace.run(wisp_page.VIEWER, '--record', recording, '--', 'sh', '-c',
                                   'exec "$0" >/dev/null', wisp_page.DEMO)
            self.assertEqual(result.returncode, 0, result.stderr)
            replayed = namespace.run(wisp_page.VIEWER, '--replay', recording, '--json')
            traces = [t for t in map(json.loads, replayed.stdout.splitlines())
                      if t.get('kind') == 'trace']
            self.assertGreater(len(traces), 0)
            viewer = wisp_page.Viewer(namespace, '--replay', recording, '--ui', '127.0.0.1:0',
                                      '-o', '/dev/null')
            browser = wisp_page.Browser()
            browser.driver.get(viewer.url)
            wait_until(lambda: browser.driver.execute_script(
                'return window.wispView && window.wispView.counts().received') == len(traces),
                what='the %d traces of the recording' % len(traces))
            scopes = sum(1 for t in traces if t['event'] == 64)
            wait_until(lambda: browser.timeline_bars() == scopes, what='%d bars' % scopes)
            rows = browser.driver.execute_script(VISIBLE_ROWS)
            self.assertEqual(rows[0]['sequence'], str(traces[-1]['sequence']))
            self.assertEqual(rows[0]['cells'][DESCRIPTION], traces[-1]['description'])
            # No switches: they are hidden, and a change is refused.
            self.assertFalse(browser.driver.find_element('id', 'masks').is_displayed())
            connection = http.client.HTTPConnection(viewer.authority, timeout=10)
            connection.request('POST', '/masks?token=' + viewer.token, body='category=1&mask=0',
                               headers={'Origin': viewer.base,
                                        'Content-Type': 'application/x-www-form-urlencoded'})
            self.assertEqual(connection.getresponse().status, 409)
            connection.close()
        finally:
            if browser:
                browser.close()
            if viewer:
                self.assertIn('the page stays up', viewer.stop())
            namespace.close()
            directory.cleanup()


class ViewerUiOptionTest(unittest.TestCase):
    """--ui on the command line, without a browser."""

    def setUp(self):
        self.namespace = wisp_page.Namespace('page-option')

    def tearDown(self):
        self.namespace.close()

    def test_wrong_values_are_refused(self):
        for args in (['--ui', 'abc'], ['--ui', '127.0.0.1:65536'], ['--ui', ':'],
                     ['--ui-keep', '0'], ['--ui']):
            with self.subTest(args=args):
                result = self.namespace.run(wisp_page.VIEWER, *args)
                self.assertEqual(result.returncode, 2)
                self.assertIn('wisp-view: ', result.stderr)

    def test_a_taken_port_is_an_error_and_the_command_status_is_kept(self):
        first = wisp_page.Viewer(self.namespace, '--ui', '127.0.0.1:0', '-o', '/dev/null',
                                 '--', 'sh', '-c', 'exit 3')
        try:
            port = first.authority.rsplit(':', 1)[1]
            other = wisp_page.Namespace('page-option-other')
            result = other.run(wisp_page.VIEWER, '--ui', port, '-o', '/dev/null')
            other.close()
            self.assertEqual(result.returncode, 1)
            self.assertIn('cannot serve the page on 127.0.0.1:' + port, result.stderr)
            wait_until(lambda: 'the page stays up' in first.errors(), what='the command to end')
        finally:
            errors = first.stop()
        self.assertEqual(first.process.returncode, 3)
        self.assertIn('traces received', errors)


    def test_a_signal_that_ends_the_command_ends_the_viewer_too(self):
        viewer = wisp_page.Viewer(self.namespace, '--ui', '127.0.0.1:0', '-o', '/dev/null',
                                  '--', 'sleep', '30')
        try:
            viewer.process.send_signal(signal.SIGTERM)  # passed on to the command
            viewer.process.wait(timeout=20)
        finally:
            errors = viewer.stop()
        self.assertNotIn('the page stays up', errors)
        self.assertIn('traces received', errors)


def main():
    reason = wisp_page.missing_browser()
    if reason:
        print('page_test: ' + reason, file=sys.stderr)
        sys.exit(1 if os.environ.get('CI') else 77)
    unittest.main()


if __name__ == '__main__':
    main()
