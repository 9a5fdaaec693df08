import '@mantine/core/styles.css';
import '@mantine/notifications/styles.css';
import './fonts.css';
import './components.css';
import './page.css';

import { getDefaultZIndex, localStorageColorSchemeManager, MantineProvider } from '@mantine/core';
import { Notifications } from '@mantine/notifications';
import { useEffect, useMemo, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { SETTING_KEYS } from '../settings/keys';
import { createAppTheme } from './createAppTheme';
import { dialogsTakeTheCaret, withDialogLabels } from './dialogs';
import { installIconFont } from './iconFont';
import { TooltipLayer } from './TooltipLayer';

// Every page that shows the theme has the icon face (a page without the font loading interface,
// such as a test's document, draws no glyphs anyway).
if (typeof FontFace !== 'undefined' && typeof document !== 'undefined' && 'fonts' in document) installIconFont();

/** The pages' theme, built once when the shared script loads. */
const appTheme = createAppTheme({ cssVarPrefix: 'kelpa' });

/** Light, dark or auto, kept in the page storage; other windows follow through its storage event. */
const colorSchemeManager = localStorageColorSchemeManager({ key: SETTING_KEYS.colorScheme });

/**
 * The component library's provider with the application theme, its CSS-variables resolver, the
 * colour scheme (default auto), the high-contrast style sheet, the notification area at the
 * bottom right and the page's tooltip layer. The dialogs' close button is named in the page's
 * language; a dialog takes the caret with the focus.
 */
export function ThemeRoot({ children }: { children?: ReactNode }) {
  const { t } = useTranslation();
  const closeLabel = t('actions.close');
  const theme = useMemo(() => withDialogLabels(appTheme.mantineTheme, closeLabel), [closeLabel]);
  useEffect(() => dialogsTakeTheCaret(document), []);
  return (
    <MantineProvider
      theme={theme}
      cssVariablesResolver={appTheme.cssVariablesResolver}
      defaultColorScheme="auto"
      colorSchemeManager={colorSchemeManager}
    >
      <style data-kelpa-high-contrast="">{appTheme.highContrastCss}</style>
      {/* Under the dialogs' dimming: a notice never covers an open dialog's buttons (the safe one of
          the question over unstored text sits where the notices stack on a low window). */}
      <Notifications
        position="bottom-right"
        limit={5}
        containerWidth={440}
        notificationMaxHeight={200}
        autoClose={4000}
        zIndex={getDefaultZIndex('modal') - 1}
      />
      {children}
      <TooltipLayer />
    </MantineProvider>
  );
}
