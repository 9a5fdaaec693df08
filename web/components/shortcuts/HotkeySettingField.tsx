import type { ReactNode } from 'react';
import type { HotkeyAction } from '../../domain/settings-screen';
import { HotkeyCommandField } from './HotkeyCommandField';
import { HotkeyField } from './HotkeyField';
import { usesLaunchCommands } from './pageHotkeyController';

export interface HotkeySettingFieldProps {
  readonly action: HotkeyAction;
  /** Shown above the field; null for none. */
  readonly label: string | null;
  readonly isGnome: boolean;
  /** Placed first in the row (the pin button in the settings' edit mode). */
  readonly leading?: ReactNode;
  /** Marks the row for the settings screen. */
  readonly settingsItemId?: string;
  readonly editMode?: boolean;
}

/** A system-wide shortcut's setting: the launch command on Linux desktops, else the recorder. */
export function HotkeySettingField(props: HotkeySettingFieldProps) {
  if (usesLaunchCommands()) return <HotkeyCommandField {...props} />;
  return <HotkeyField {...props} />;
}
