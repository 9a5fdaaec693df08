import { Button, Group } from '@mantine/core';
import { modals } from '@mantine/modals';
import type { TFunction } from 'i18next';

/** The information that no more note windows may open: `count` are open, the settings' maximum. */
export function showWindowLimitNotice(t: TFunction, count: number): Promise<void> {
  return new Promise((resolve) => {
    const modalId = modals.open({
      title: t('openInWindowsLimit.title'),
      onClose: () => resolve(),
      children: (
        <>
          <p className="confirmBody">{t('openInWindowsLimit.body', { count })}</p>
          <Group justify="flex-end" mt="md">
            <Button onClick={() => modals.close(modalId)} data-testid="window-limit-ok">
              {t('openInWindowsLimit.confirm')}
            </Button>
          </Group>
        </>
      ),
    });
  });
}
