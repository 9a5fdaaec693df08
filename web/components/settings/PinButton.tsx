import { useTranslation } from 'react-i18next';
import { IconButton } from '../kit/IconButton';
import { GLYPHS } from '../kit/icons';

/** The pin toggle in front of a row or a section title in the settings' edit mode. */
export function PinButton({
  pinned,
  section = false,
  onToggle,
}: {
  readonly pinned: boolean;
  readonly section?: boolean;
  readonly onToggle: () => void;
}) {
  const { t } = useTranslation();
  const label = section
    ? t(pinned ? 'settings.unpinSection' : 'settings.pinSection')
    : t(pinned ? 'settings.unpinItem' : 'settings.pinItem');
  return (
    <IconButton
      label={label}
      glyph={GLYPHS.pushPin}
      filled={pinned}
      active={pinned}
      size="sm"
      iconSize="sm"
      className="settingsPin"
      onClick={onToggle}
    />
  );
}
