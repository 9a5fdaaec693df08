// @vitest-environment jsdom
import { cleanup, render } from '@testing-library/react';
import { afterEach, expect, it } from 'vitest';
import { i18n, initTextResource } from '../../../locales';
import { ColorNamesStoreProvider, type ColorDisplayNames, type ColorNamesStore } from '../../../stores/colors-store';
import { ColorPicker } from './ColorPicker';

initTextResource();

afterEach(async () => {
  cleanup();
  await i18n.changeLanguage('ru');
});

/** A colour names store that only holds the given names. */
function namesStore(displayNames: ColorDisplayNames): ColorNamesStore {
  const state = { displayNames, isLoading: false, error: null };
  return {
    loadColorNames: async () => {},
    setName: async () => {},
    resetName: async () => {},
    getState: () => state,
    subscribe: () => () => {},
  };
}

it.each([
  ['ru', {}, 'Жёлтый'],
  ['en', {}, 'Yellow'],
  ['ru', { yellow: 'Солнце' }, 'Солнце'],
  ['en', { yellow: 'Sunny' }, 'Sunny'],
] as const)('in the %s interface with the names %j a swatch is called %s', async (language, names, shown) => {
  await i18n.changeLanguage(language);
  const { container } = render(
    <ColorNamesStoreProvider store={namesStore(names)}>
      <ColorPicker value="default" onPick={() => {}} />
    </ColorNamesStoreProvider>,
  );
  const swatch = container.querySelector('[data-color-key="yellow"]');
  expect(swatch?.getAttribute('data-tooltip')).toBe(shown);
  expect(swatch?.getAttribute('aria-label')).toBe(shown);
});
