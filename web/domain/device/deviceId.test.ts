import { describe, expect, it } from 'vitest';
import { startSqlHost } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { DEVICE_ID_KEY, getDeviceId } from './deviceId';

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

const host = setUpSqlHost();

describe('getDeviceId', () => {
  it('creates a random id once and every window of the installation reuses it', () => {
    host.settings.delete(DEVICE_ID_KEY);
    const first = getDeviceId(host.adapter('main'));
    expect(first).toMatch(UUID_V4);
    expect(host.settings.get(DEVICE_ID_KEY)).toBe(first);
    expect(getDeviceId(host.adapter('main'))).toBe(first);
    expect(getDeviceId(host.adapter('note-abc'))).toBe(first);
  });

  it.each([
    ['missing', null],
    ['empty', ''],
  ])('replaces a %s value by a new id', (_case, stored) => {
    if (stored === null) host.settings.delete(DEVICE_ID_KEY);
    else host.settings.set(DEVICE_ID_KEY, stored);
    const id = getDeviceId(host.adapter());
    expect(id).toMatch(UUID_V4);
    expect(host.settings.get(DEVICE_ID_KEY)).toBe(id);
  });

  it('keeps whatever non-empty id is stored', () => {
    host.settings.set(DEVICE_ID_KEY, 'device-from-an-older-version');
    expect(getDeviceId(host.adapter())).toBe('device-from-an-older-version');
  });

  it('two installations get different ids', async () => {
    const other = await startSqlHost();
    try {
      host.settings.delete(DEVICE_ID_KEY);
      expect(getDeviceId(host.adapter())).not.toBe(getDeviceId(other.adapter()));
    } finally {
      await other.stop();
    }
  });
});
