// @vitest-environment jsdom
import { notifications } from '@mantine/notifications';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { failureCopyText, type FailureRequest } from './copyText';
import { reportFailure } from './failureNotification';

afterEach(() => vi.restoreAllMocks());

describe('copy text of a failure notification', () => {
  it.each<[string, FailureRequest, string]>([
    ['title and message', { title: 'Could not save', message: 'disk full' }, 'Could not save\ndisk full'],
    ['a detail not in the message', { title: 'T', message: 'M', detail: 'at step 3' }, 'T\nM\nat step 3'],
    ['a detail equal to the message', { title: 'T', message: 'disk full', detail: 'disk full' }, 'T\ndisk full'],
    ['a detail inside the message', { title: 'T', message: 'write failed: disk full', detail: 'disk full' }, 'T\nwrite failed: disk full'],
    [
      'every part, in order',
      { title: 'T', message: 'M', detail: 'D', copyExtra: 'X', commandBlock: { hint: 'Run:', command: 'flatpak permission-reset' } },
      'T\nM\nD\nX\nflatpak permission-reset',
    ],
    [
      'empty and absent parts left out',
      { title: 'T', message: 'M', detail: '', copyExtra: '', commandBlock: { hint: 'h', command: 'cmd' } },
      'T\nM\ncmd',
    ],
  ])('%s', (_name, request, text) => {
    expect(failureCopyText(request)).toBe(text);
  });
});

describe('reportFailure', () => {
  it.each<[string, unknown, string]>([
    ['an Error', new Error('database is locked'), 'database is locked'],
    ['a plain text', 'no network', 'no network'],
    ['a number', 42, '42'],
  ])('with %s logs the tag and shows the translated title with its message', (_name, error, message) => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const show = vi.spyOn(notifications, 'show').mockReturnValue('n1');
    const translate = (key: string) => `<${key}>`;
    expect(reportFailure(translate, '[tags] delete failed', 'tags.deleteFailedTitle', error)).toBe('n1');
    expect(logged).toHaveBeenCalledWith('[tags] delete failed', error);
    const shown = show.mock.calls[0]?.[0];
    expect(shown?.color).toBe('red');
    expect(shown && 'autoClose' in shown).toBe(false);
    const title = shown?.title as { props: { request: FailureRequest } };
    expect(title.props.request).toEqual({ title: '<tags.deleteFailedTitle>', message });
  });
});
